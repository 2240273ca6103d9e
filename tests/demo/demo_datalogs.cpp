// kvr-demo-datalogs: renders a data-log fixture as a .gre file, as the shipped
// sample list is made (kvr-emulator --datalog serves the same fixture as a meter).
//   kvr-demo-datalogs FIXTURE GRE_OUT
#include <fstream>
#include <iostream>

#include "emulator/datalog_fixture.h"
#include "meter/vber.h"
#include "tables/tablas_referencia.h"

namespace {

// A list saved after a download holds the vBER estimate after every BER
// measurement, as the download adds it: so does the sample.
void Agregar_vBER(Log_Fixture& log)
{
    for (std::size_t c = log.Canales.size(); c-- > 0;) {
        const int tipo = log.Canales[c].Tipo;
        if (tipo != 10 && tipo != 12)
            continue;
        Canal_Fixture v = log.Canales[c];
        v.Tipo = tipo == 10 ? 20 : 21;
        log.Canales.insert(log.Canales.begin() + std::ptrdiff_t(c + 1), v);
        for (Toma_Fixture& t : log.Tomas)
            if (c < t.Valores.size())
                t.Valores.insert(t.Valores.begin() + std::ptrdiff_t(c + 1),
                                 std::uint16_t(Calculo_vBER(t.Valores[c], std::uint8_t(tipo))));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kvr-demo-datalogs FIXTURE GRE_OUT\n";
        return 2;
    }
    try {
        // The .gre names of channels and plans come from the reference tables.
        Crear_Tablas_Referencia(Revision_Tablas::Certavo);
        Rellenar_Tabla_vBER();
        DataLog_Fixture f = Cargar_Fixture_DataLog(argv[1]);
        for (Log_Fixture& log : f.Logs)
            Agregar_vBER(log);
        const std::string gre = Fichero_Gre(f);
        std::ofstream out(argv[2], std::ios::binary);
        out.write(gre.data(), std::streamsize(gre.size()));
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "kvr-demo-datalogs: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
