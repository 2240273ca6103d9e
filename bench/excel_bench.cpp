// excel_bench: Trazeo's workbook export of 25 graphs, the most the export takes.
//
// The graphs are the shipped sample's (suite/KVR_TZ/Samples), repeated up to
// 25, with the shipped logo. Prints the time of one number's text
// (office::Num), the export alone inside one process (best of nine), and the
// whole process that starts, exports once and ends (best of nine fresh
// processes). Goal: the whole process within 1.1 times the last release's
// (0.18 s on the machine the goal was set on; give this machine's figure as the
// argument).
#include <QGuiApplication>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "graphdata/fichero_graficas.h"
#include "graphoutput/exportar_excel.h"
#include "platform/office/excel_internal.h"
#include "tables/tablas_referencia.h"

namespace fs = std::filesystem;
// posix_spawn takes the environment as an argument. Proceso passes this one on, so the child runs
// with the QT_QPA_PLATFORM that main settled.
extern char** environ;

namespace {

constexpr int Graficas = 25;
constexpr int Veces = 9;

double Segundos(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The first 25 graphs chosen, every LOG too; the rest not.
void Elegir(Cabecera* doc)
{
    // The count runs on across the LOGs and does not restart in each one. Graphs numbered 0 to 24
    // are marked for the export, and from the 26th on they are set to Estado_No_Elegido, which
    // also clears an earlier mark.
    int n = 0;
    for (LOG* l = doc->PrimerLOG; l; l = l->Siguiente) {
        l->Estado = Estado_Para_Excel;
        for (Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            g->Estado = n++ < Graficas ? Estado_Para_Excel : Estado_No_Elegido;
    }
}

// The sample's LOGs, read again until the document holds 25 graphs.
Cabecera* Documento_De_Muestra()
{
    const std::string muestra = KVR_SOURCE_DIR "/suite/KVR_TZ/Samples/Edificio_ejemplo.ggr";
    Cabecera* doc = nullptr;
    // Each round reads the whole sample again and recounts the joined chain, so the total can pass
    // 25. A sample of 10 graphs would take three rounds and end with 30, of which Elegir marks 25.
    for (int n = 0; n < Graficas;) {
        Lectura_Graficas l = Leer_Fichero_Graficas(muestra);
        if (l.Resultado != 1 || !l.Documento->PrimerLOG) {
            std::fprintf(stderr, "excel_bench: cannot read %s\n", muestra.c_str());
            std::exit(2);
        }
        // fin is the address of a link, not of a LOG, so the walk ends on the null Siguiente of
        // the last LOG and the new chain can be hung there. In the first round there is nothing to
        // join and the result goes unused.
        LOG** fin = doc ? &doc->PrimerLOG : &l.Documento->PrimerLOG;
        while (*fin)
            fin = &(*fin)->Siguiente;
        if (doc) {
            *fin = l.Documento->PrimerLOG;
            // The LOGs now belong to doc. The donor's head is cleared before the donor is freed,
            // so that they are no longer reachable from it.
            l.Documento->PrimerLOG = nullptr;
            Liberar_Documento(l.Documento);
        } else {
            doc = l.Documento;
        }
        n = 0;
        for (LOG* g = doc->PrimerLOG; g; g = g->Siguiente)
            n += Numero_Graficas_Cadena(g);
    }
    Elegir(doc);
    return doc;
}

Entorno_Excel Entorno()
{
    Entorno_Excel e;
    const char* fijos[12] = {"Fecha",   "Hora",       "Span",      "Filtro",    "Referencia", "Unidad",
                             "Sintonía", "Atenuación", "Medida",    "Vista",     "Canal",      "Plan"};
    for (int i = 0; i < 12; ++i)
        e.TextosFijos[i] = fijos[i];
    e.Terrestre = "Terrestre", e.Satelite = "Satélite";
    e.FrecVA = "Frec. V/A:", e.FrecCN = "Frec. C/N:", e.NivelVA = "Nivel V/A:", e.NivelCN = "Nivel C/N:";
    e.GroupBox3_Grafica = "Gráfica", e.GroupBox3_Grafica_cont = "del medidor";
    e.Titulo_Marcador = "Marcador:";
    e.TextoNivel = "Nivel";
    // Fourteen distinct colours, from 0x100000 for i = 0 to 0x100DDD for i = 13.
    for (int i = 0; i < 14; ++i)
        e.Paleta[i] = 0x100000 + i * 0x111;
    for (int k = 0; k < 5; ++k)
        e.Empresa[k] = "Antenas Norte, S.L. " + std::to_string(k + 1);
    for (int k = 0; k < 3; ++k)
        e.Instalador[k] = "Instalador " + std::to_string(k + 1);
    e.Fichero_Logo = KVR_SOURCE_DIR "/suite/Comun/ArchivoLOGO.BMP";
    return e;
}

// Exports the marked graphs with a follow-up that never cancels and accepts whatever it is shown.
// Entorno() is built on each call, so its small cost is part of the times measured. An export that
// ends well but with a number of graphs other than 25 counts as failed, since its time would not
// be comparable.
bool Exportar(Cabecera* doc, const fs::path& fichero)
{
    Seguimiento_Exportacion s;
    s.Paso = [] {};
    s.Cancelado = [] { return false; };
    s.Mostrar = [](const std::string&) { return true; };
    const Resultado_Exportacion r = Exportar_Documento(doc, Entorno(), fichero.string(), s);
    if (r.Fin != Fin_Exportacion::Exportado || r.Graficas != Graficas) {
        std::fprintf(stderr, "excel_bench: the export ended with %d, %d graphs: %s\n", int(r.Fin), r.Graficas,
                     r.Detalle.c_str());
        return false;
    }
    return true;
}

// One fresh process: start, export once, end.
int Una_Exportacion(int argc, char** argv, const fs::path& fichero)
{
    QGuiApplication app(argc, argv);
    Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
    Cabecera* doc = Documento_De_Muestra();
    return Exportar(doc, fichero) ? 0 : 1;
}

// Seconds from the spawn until the child has been reaped, or -1 when it could not be started, was
// killed by a signal or returned other than 0.
double Proceso(const fs::path& fichero)
{
    // argv needs writable char pointers, hence the named strings, which must live through the
    // spawn. The child still runs this image when the path is resolved, so it starts the same
    // program, and its three arguments lead main to Una_Exportacion.
    std::string yo = "/proc/self/exe", una = "--una", f = fichero.string();
    char* argv[] = {yo.data(), una.data(), f.data(), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, yo.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int estado = 0;
    waitpid(pid, &estado, 0);
    const double s = Segundos(std::chrono::steady_clock::now() - t0);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? s : -1;
}

double Num_ns()
{
    // The fixed seed gives the same 200000 values in every run, so that figures can be compared.
    std::mt19937_64 rng(25);
    std::vector<double> v(200000);
    // The export's own mix: levels, frequencies read from their two-decimal
    // texts, and fractions of the chart for the shapes.
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Whole levels from -20 to 119.
        if (i % 3 == 0) {
            v[i] = double(int(rng() % 140) - 20);
        } else if (i % 3 == 1) {
            // Texts from "45.10" to "2144.99". Starting the decimals at 10 keeps them at two
            // digits without padding, and from_chars gives the double nearest to the text.
            const std::string t = std::to_string(45 + rng() % 2100) + "." + std::to_string(10 + rng() % 90);
            std::from_chars(t.data(), t.data() + t.size(), v[i]);
        } else {
            v[i] = double(rng() % 842) / 842.0;
        }
    }
    // The lengths are added up and tested at the end so that the calls have a used result and
    // cannot be optimised away.
    std::size_t largo = 0;
    double mejor = 1e9;
    for (int k = 0; k < 5; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        for (double x : v)
            largo += office::Num(x).size();
        // Nanoseconds for one value: a pass of 0.02 s over 200000 values gives 100 ns.
        mejor = std::min(mejor, Segundos(std::chrono::steady_clock::now() - t0) * 1e9 / double(v.size()));
    }
    return largo ? mejor : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform the caller has already set; otherwise no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The child's mode is settled first, before the arguments are taken for a time.
    if (argc == 3 && std::string(argv[1]) == "--una")
        return Una_Exportacion(argc, argv, argv[2]);
    // atof gives 0 for a text that is not a number, which the next test turns into the usage
    // message.
    const double ultima_version = argc == 2 ? std::atof(argv[1]) : 0.18;
    if (ultima_version <= 0) {
        std::fprintf(stderr, "usage: excel_bench [the last release's whole-process seconds]\n");
        return 2;
    }

    // mkdtemp writes the real name over the X's, so this has to be a writable array.
    char plantilla[] = "/tmp/excel_bench-XXXXXX";
    if (!mkdtemp(plantilla))
        return 2;
    const fs::path dir = plantilla;
    const fs::path fichero = dir / "graficas.xlsx";
    std::printf("excel_bench: the workbook of %d graphs (the shipped sample, repeated; the shipped logo)\n\n",
                Graficas);
    std::printf("  office::Num, one number's text      %8.0f ns\n", Num_ns());
    std::fflush(stdout);

    // The block ends this process's QGuiApplication before the fresh processes are timed.
    double dentro = 1e9;
    {
        QGuiApplication app(argc, argv);
        Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
        Cabecera* doc = Documento_De_Muestra();
        for (int k = 0; k < Veces; ++k) {
            // The marks are set again outside the timed part, so no round depends on what the
            // export before it left in Estado.
            Elegir(doc);
            const auto t0 = std::chrono::steady_clock::now();
            if (!Exportar(doc, fichero))
                return 1;
            dentro = std::min(dentro, Segundos(std::chrono::steady_clock::now() - t0));
        }
        std::printf("  the export in a running process    %8.3f s  (%.1f KiB written)\n", dentro,
                    double(fs::file_size(fichero)) / 1024);
        Liberar_Documento(doc);
    }
    double proceso = 1e9;
    for (int k = 0; k < Veces; ++k) {
        const double s = Proceso(fichero);
        if (s < 0) {
            std::fprintf(stderr, "excel_bench: the export process failed\n");
            return 1;
        }
        proceso = std::min(proceso, s);
    }
    std::printf("  the whole process: start, export   %8.3f s\n", proceso);
    // With the default of 0.18 s the limit is 0.198 s. The exit status follows it too: 0 when met,
    // 1 when missed.
    const double limite = ultima_version * 1.1;
    std::printf("\ngoal\n  whole process <= %.3f s (1.1 x the last release's %.3f s)  %s\n", limite, ultima_version,
                proceso <= limite ? "met" : "MISSED");
    std::printf("\n");
    // With an error code, a folder that cannot be removed neither throws nor changes the result.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return proceso <= limite ? 0 : 1;
}
