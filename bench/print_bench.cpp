// Trazeo's printout of the sample graph file as a PDF: the pages and the bytes
// they take. The canvas draws in device pixels; a page must stay within a few
// times what it took when the printer drew the strokes as vectors.
#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "graphdata/fichero_graficas.h"
#include "graphoutput/impresion.h"
#include "platform/vcl/printers.h"
#include "tables/tablas_referencia.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
    const fs::path source = fs::path(KVR_SOURCE_DIR) / "tests/fixtures/graphs/muestra.ggr";
    Lectura_Graficas l = Leer_Fichero_Graficas(source.string());
    if (l.Resultado != 1) {
        std::fprintf(stderr, "cannot read %s\n", source.c_str());
        return 1;
    }
    const int graphs = Marcar_Todo_Para_Imprimir(l.Documento);

    Impresion_Graficas p;
    for (int i = 0; i < 13; ++i)
        p.Textos.TextosFijos[i] = "R" + IntToStr(i) + ":";
    p.Textos.Grafica = "Grafica";
    p.Textos.Pagina = "Pagina";
    const TColor palette[14] = {0x00FF00, 0x00FFFF, 0xFF0000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x0A92F5,
                                0xFFFFFF, 0x000000, 0xFF00FF, 0x808080, 0xFFFF00, 0x0000FF, 0xC0C0C0};
    std::copy(std::begin(palette), std::end(palette), p.Paleta);
    p.Colores = Colores_Modo(true, palette);

    const fs::path pdf = fs::temp_directory_path() / "print_bench.pdf";
    TPrinter printer;
    printer.SetOutputFile(pdf.string());
    Trabajo_Impresion job;
    job.Fichero = source.string();
    const Resultado_Impresion r = Imprimir_Documento(&printer, p, l.Documento, job);
    Liberar_Documento(l.Documento);
    if (!r.Correcto || r.Paginas == 0) {
        std::fprintf(stderr, "printing failed: %s\n", r.Error.c_str());
        return 1;
    }
    const auto bytes = fs::file_size(pdf);
    std::printf("graphs printed     %d\n", graphs);
    std::printf("pages              %d\n", r.Paginas);
    std::printf("PDF bytes          %ju\n", std::uintmax_t(bytes));
    std::printf("bytes a page       %ju (vector strokes took 9402; goal: a few times that at most)\n",
                std::uintmax_t(bytes / r.Paginas));
    fs::remove(pdf);
    Destruir_Tablas_Referencia();
    return 0;
}
