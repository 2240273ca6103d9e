// kvr-demo-datalogs: renders a data-log fixture as the meter's bank-25 image (for
// kvr-emulator --bank 25=...) and, when asked, as a .gre file.
//   kvr-demo-datalogs FIXTURE BANK25_OUT [GRE_OUT]
#include <fstream>
#include <iostream>

#include "emulator/datalog_fixture.h"
#include "tables/tablas_referencia.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: kvr-demo-datalogs FIXTURE BANK25_OUT [GRE_OUT]\n";
        return 2;
    }
    try {
        // The .gre names of channels and plans come from the reference tables.
        Crear_Tablas_Referencia(Revision_Tablas::Certavo);
        const DataLog_Fixture f = Cargar_Fixture_DataLog(argv[1]);
        const std::vector<std::uint8_t> banco = Imagen_Banco25(f);
        std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(banco.data()),
                                                      std::streamsize(banco.size()));
        if (argc == 4) {
            const std::string gre = Fichero_Gre(f);
            std::ofstream(argv[3], std::ios::binary).write(gre.data(), std::streamsize(gre.size()));
        }
    } catch (const std::exception& e) {
        std::cerr << "kvr-demo-datalogs: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
