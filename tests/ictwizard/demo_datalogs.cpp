// kvr-demo-datalogs: renders a data-log fixture as a .gre file, as the shipped
// sample list is made (kvr-emulator --datalog serves the same fixture as a meter).
//   kvr-demo-datalogs FIXTURE GRE_OUT
#include <fstream>
#include <iostream>

#include "emulator/datalog_fixture.h"
#include "tables/tablas_referencia.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kvr-demo-datalogs FIXTURE GRE_OUT\n";
        return 2;
    }
    try {
        // The .gre names of channels and plans come from the reference tables.
        Crear_Tablas_Referencia(Revision_Tablas::Certavo);
        const std::string gre = Fichero_Gre(Cargar_Fixture_DataLog(argv[1]));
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
