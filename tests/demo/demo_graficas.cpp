// kvr-demo-graphs: renders a graph fixture as a .ggr file, as the shipped sample
// is made (kvr-emulator --graphs serves the same fixture as a meter): the bank
// image is parsed as a download parses it, every LOG kept.
//   kvr-demo-graphs FIXTURE GGR_OUT DD/MM/YYYY HH:MMh
#include <iostream>

#include "emulator/graph_fixture.h"
#include "graphdata/descarga.h"
#include "graphdata/fichero_graficas.h"
#include "tables/tablas_referencia.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: kvr-demo-graphs FIXTURE GGR_OUT DD/MM/YYYY HH:MMh\n";
        return 2;
    }
    try {
        Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
        const std::vector<std::uint8_t> imagen = Imagen_Banco28(Cargar_Fixture_Graficas(argv[1]));
        Analisis_Graficas a = Analizar_Graficas(imagen, Contar_Bits_Libres(imagen.data()));
        if (!a.Lista || a.Corruptos)
            throw std::runtime_error("the fixture holds an unreadable record");
        a.Lista->FechaDescarga = argv[3];
        a.Lista->HoraDescarga = argv[4];
        const int escrito = Guardar_Fichero_Graficas(*a.Lista, argv[2]);
        Liberar_Documento(a.Lista);
        if (escrito != 1)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "kvr-demo-graphs: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
