// datalog_bench: data-log lists up to the meter's limit in Certavo.
//
// Generates .gre files of 500, 1000, 2000 and 3500 registers (LOGs of 100
// outlets, 10 level measurements each) in three orders, and single LOGs of as
// many outlets; then runs each case in a fresh Certavo process (headless) and
// prints the read, the sorts, the tree, the window's open (all three), the
// measurement list of one outlet, the automatic best and worst outlet, and the
// process's peak memory. Last, a download of 3500 registers from the emulated
// meter without pacing, all of them picked. Prints the growth of each step from
// 500 to 3500 registers beside n log n, and checks the goals.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "emulator/datalog_fixture.h"
#include "emulator/meter_emulator.h"
#include "ictwizard/principal.h"
#include "ictwizard/ramales.h"
#include "ictwizard/unit_medidas.h"
#include "ictwizard/ventana_macros.h"
#include "meter/arbol_registros.h"
#include "meter/fichero_gre.h"
#include "meter/protocolo.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/seam.h"
#include "platform/vcl/vcl.h"

namespace fs = std::filesystem;

namespace {

// Ascending, because the growth table divides each size by the one before it and the last by the
// first. Each is a multiple of Tomas_Por_Log, so the LOGs come out full: 3500 registers make 35.
const int Tamanhos[] = {500, 1000, 2000, 3500};
// Lista compares these strings, and a text it doesn't know gives name order. Their first letters
// must differ, since Padre builds file names from them: lista_500_c.gre for creation.
const char* const Ordenes[] = {"in order", "creation", "reversed"};
constexpr int Tomas_Por_Log = 100;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F>
double Medir(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return Ms(std::chrono::steady_clock::now() - t0);
}

// The machine is shared: the best of a few runs.
constexpr int Veces = 9;
// f returns its own time rather than being timed here, so a case can prepare each run off the
// clock. The start value of 1e9 ms gives way to the first real time.
template <class F>
double Mejor(F&& f)
{
    double m = 1e9;
    for (int vez = 0; vez < Veces; ++vez)
        m = std::min(m, f());
    return m;
}

// Peak resident memory of this process, MiB.
double Pico_MiB()
{
    // VmHWM is the kernel's high-water mark in kB, which doesn't fall when memory is freed.
    // substr(6) drops the label, stod skips the blanks and stops at the unit: 51200 kB gives 50.
    // The -1 for a missing line fails the goals, which ask for at least 0.
    std::ifstream in("/proc/self/status");
    for (std::string l; std::getline(in, l);)
        if (l.rfind("VmHWM:", 0) == 0)
            return std::stod(l.substr(6)) / 1024.0;
    return -1;
}

std::string Numero4(int n)
{
    // The remainder keeps the text at four digits, so it fits b: 7 gives 0007 and 10000 would give
    // 0000. The longest LOG here has 3500 outlets, so no name repeats within one.
    char b[8];
    std::snprintf(b, sizeof b, "%04d", n % 10000);
    return b;
}

// LOG l of `logs`, outlets numbered as the meter numbers them as they are measured.
Log_Fixture Log(int l, int tomas, int canales, bool inverso)
{
    Log_Fixture f;
    f.Nombre1 = "P" + Numero4(l + 1);
    f.Nombre2 = "EDIF";
    for (int k = 0; k < canales; ++k) {
        Canal_Fixture c;
        c.Sintonia = 0;
        c.Tipo = 1;
        c.Frecuencia = 5000 + 256 * k;
        f.Canales.push_back(c);
    }
    for (int t = 0; t < tomas; ++t) {
        // Reversed, 100 outlets run from 100 down to 1. The values below are worked out from n,
        // not t, so an outlet carries the same measurements whichever way its LOG is written.
        const int n = inverso ? tomas - t : t + 1;
        Toma_Fixture tf;
        tf.Nombre = Numero4(n);
        for (int k = 0; k < canales; ++k)
            tf.Valores.push_back(std::uint16_t(1600 + (n * 37 + k * 11 + l * 5) % 900));
        f.Tomas.push_back(tf);
    }
    return f;
}

// `registros` outlets in LOGs of `tomas`: in name order, in the order a meter
// holds them (the installer's, not the names'), or reversed.
DataLog_Fixture Lista(int registros, int tomas, int canales, const std::string& orden)
{
    DataLog_Fixture f;
    const int logs = (registros + tomas - 1) / tomas;
    for (int i = 0; i < logs; ++i) {
        int l = i;
        // Multiplying by a prime and taking the remainder visits each LOG once, as long as their
        // count isn't a multiple of 7919. With 5 LOGs the order is 3, 2, 1, 0, 4. Widening to 64
        // bits keeps the product from overflowing.
        if (orden == "creation")
            l = int((std::int64_t(i) * 7919 + 13) % logs);
        else if (orden == "reversed")
            l = logs - 1 - i;
        // The size follows the position i, not the number l, so a short LOG would be the last one
        // written in each order.
        f.Logs.push_back(Log(l, std::min(tomas, registros - i * tomas), canales, orden == "reversed"));
    }
    return f;
}

// ---- a Certavo in a temporary suite folder ---------------------------------

struct Certavo {
    fs::path dir;
    TVentanaPrincipal* principal = nullptr;
    std::string fichero; // what the open dialog chooses

    // Lays out the folder and then starts the program: settings on disk before Iniciar_Certavo,
    // the dialog handler before the windows, VentanaRamales and VentanaMacros before the main one.
    // The handler keeps this, so the object must stay where it was built while dialogs can come
    // up.
    explicit Certavo(const fs::path& d) : dir(d)
    {
        fs::create_directories(dir / "Comun");
        fs::create_directories(dir / "KVR_CRTV");
        std::ofstream(dir / "Comun" / "Configuracion.ini")
            << "[VARIOS]\r\nPuerto=COM1\r\nPrimeraVez=NO\r\n[RUTAS]\r\nRuta_Abrir=/tmp\r\n";
        std::ofstream(dir / "Comun" / "FicheroURL.ini") << "[VOLMARK]\r\n";
        std::error_code ec;
        fs::copy(std::string(KVR_SOURCE_DIR) + "/suite/KVR_CRTV/Imagenes", dir / "KVR_CRTV" / "Imagenes",
                 fs::copy_options::recursive, ec);
        // Answers in place of the user, as nobody is there to do it. fichero is read when the
        // dialog comes up, so Abrir sets it first. Another kind of dialog gets a yes and is
        // reported on stderr, because stdout carries the figures for the parent.
        vcl::SetDialogHandler([this](const vcl::DialogRequest& r, vcl::DialogAnswer& a) {
            switch (r.Kind) {
            case vcl::DialogKind::Form:
                VentanaRamales->ComboBox2->ItemIndex = 0;
                VentanaRamales->ComboBox2Change(nullptr);
                VentanaRamales->ComboBox1->ItemIndex = 1;
                a.Result = mrOk;
                break;
            case vcl::DialogKind::OpenFile:
                a.Result = 1;
                a.FileName = fichero;
                break;
            default:
                std::fprintf(stderr, "datalog_bench: dialog \"%s\"\n", ToUtf8(r.Text).c_str());
                a.Result = IDYES;
                break;
            }
            return true;
        });
        const std::string carpeta = (dir / "KVR_CRTV").string() + "/";
        Iniciar_Certavo(carpeta);
        VentanaRamales = new TVentanaRamales(nullptr);
        VentanaMacros = new TVentanaMacros(nullptr);
        principal = new TVentanaPrincipal(nullptr, carpeta);
        VentanaPrincipal = principal;
        Application->FormCreated(principal);
        principal->Show();
        Application->ProcessMessages();
    }

    TVentanaMedidas* Nuevo()
    {
        principal->ToolButton1Click(nullptr);
        Application->ProcessMessages();
        return VentanaMedidas;
    }

    double Abrir(TVentanaMedidas* v, const std::string& ruta)
    {
        fichero = ruta;
        const double ms = Medir([&] { v->BitBtn2Click(nullptr); });
        Application->ProcessMessages();
        return ms;
    }
};

// ---- the cases, each in its own process -------------------------------------

// Prints "key value" lines for the parent.
void Dar(const char* clave, double valor) { std::printf("%s %.3f\n", clave, valor); }

int Caso_Fichero(const fs::path& dir, const std::string& ruta)
{
    Certavo app(dir / "suite");
    TVentanaMedidas* v = app.Nuevo();
    if (!v)
        return 2;
    double abrir = app.Abrir(v, ruta);
    if (v->NumRegistros == 0)
        return 3;
    TTreeNodes* nodos = v->ListaRegistros->Items;
    // The last outlet, whose register the list finds last.
    auto ultima = [&] {
        nodos->Item(0)->Selected = true;
        return Medir([&] { nodos->Item(nodos->Count - 1)->Selected = true; });
    };
    double lista = ultima();
    // Certavo as the user has it: the list open, one outlet shown.
    const double pico = Pico_MiB();
    // The same list opened again in the same window, over the first.
    abrir = std::min(abrir, app.Abrir(v, ruta));
    const double pico2 = Pico_MiB();

    abrir = std::min(abrir, Mejor([&] { return app.Abrir(v, ruta); }));
    lista = std::min(lista, Mejor(ultima));
    // The steps alone.
    Carga_Registros c;
    const double leer = Mejor([&] { return Medir([&] { c = Cargar_Registros(ruta); }); });
    const double ordenar = Mejor([&] {
        std::vector<Registro> r = c.Registros;
        return Medir([&] {
            Ordenar_Lista_Registros(r, int(r.size()));
            Ordenar_Tomas(r, int(r.size()));
        });
    });
    Dar("registers", v->NumRegistros);
    Dar("nodes", nodos->Count);
    Dar("read", leer);
    Dar("sorts", ordenar);
    Dar("open", abrir);
    // The tree as the window builds it from its sorted registers, alone.
    const double arbol = Mejor([&] {
        return Medir([&] {
            nodos->BeginUpdate();
            nodos->Clear();
            for (const Raiz_Arbol& raiz : Construir_Arbol(v->Registros, v->NumRegistros)) {
                TTreeNode* nodo = nodos->Add(nullptr, raiz.NombreLOG);
                for (int i : raiz.Registros)
                    nodos->AddChild(nodo, Texto_Campo(v->Registros[std::size_t(i)].NombreToma));
            }
            nodos->EndUpdate();
        });
    });
    Dar("tree", arbol);
    Dar("list", lista);
    Dar("rows", v->ListView1->Items->Count);
    Dar("peak", pico);
    Dar("peak2", pico2);
    return 0;
}

int Caso_Busqueda(const fs::path& dir, const std::string& ruta)
{
    Certavo app(dir / "suite");
    TVentanaMedidas* v = app.Nuevo();
    if (!v)
        return 2;
    TTreeNodes* nodos = v->ListaRegistros->Items;
    TMenuItem ramal(nullptr);
    ramal.Caption = "Medidas de las tomas correspondientes al ramal 1";
    // The branch command tags the LOG and its outlets, then suggests the best and
    // worst; each run on the list opened afresh.
    const double buscar = Mejor([&] {
        app.Abrir(v, ruta);
        nodos->Item(0)->Selected = true;
        return Medir([&] { v->ComboBox_RamalChange(&ramal); });
    });
    if (nodos->Count < 3)
        return 3;
    int marcadas = 0;
    for (int i = 0; i < nodos->Count; ++i) {
        const std::string t = ToUtf8(nodos->Item(i)->Text);
        // Each test adds 0 or 1, so a text with both marks counts twice. Padre asks for at least 2
        // in all.
        marcadas += t.find("_M.T.") != std::string::npos;
        marcadas += t.find("_P.T.") != std::string::npos;
    }
    Dar("outlets", nodos->Count - 1);
    Dar("search", buscar);
    Dar("marked", marcadas);
    Dar("peak", Pico_MiB());
    return 0;
}

// The emulator lives in this process, so the peak takes in its memory as well as Certavo's. Exit
// code 4 means that the window's count isn't the one asked for.
int Caso_Descarga(const fs::path& dir, int registros)
{
    // Six level channels: 35 LOGs of 100 outlets fill most of the meter's memory.
    kvremu::MeterEmulator emu;
    emu.SetPaced(false);
    emu.LoadBank(25, Imagen_Banco25(Lista(registros, Tomas_Por_Log, 6, "creation")));
    std::string error;
    if (!emu.Start(&error)) {
        std::fprintf(stderr, "datalog_bench: emulator: %s\n", error.c_str());
        return 2;
    }
    // COM1 in the settings file is led to the emulator's pseudo-terminal by this variable, so it
    // must be set before the download opens the port.
    setenv("KVR_COM1", emu.PtyPath().c_str(), 1);
    int n = 0;
    double descargar = 0, elegir = 0;
    {
        Certavo app(dir / "suite");
        TVentanaMedidas* v = app.Nuevo();
        if (!v)
            return 2;
        descargar = Medir([&] { v->BitBtn1Click(nullptr); });
        Application->ProcessMessages();
        elegir = Medir([&] {
            VentanaMacros->FormActivate(nullptr);
            VentanaMacros->CheckBox1->Checked = true;
            VentanaMacros->BotonDescargarClick(nullptr);
        });
        Application->ProcessMessages();
        n = v->NumRegistros;
        Dar("downloaded", double(Registros_Medidor().size()));
        Dar("registers", n);
        Dar("download", descargar);
        Dar("pick", elegir);
        Dar("peak", Pico_MiB());
    }
    // The link is closed while the emulator is still at the other end of the line. n was copied
    // out of the block, since app is gone by now.
    Desconectar_Medidor();
    emu.Stop();
    return n == registros ? 0 : 4;
}

// ---- the parent --------------------------------------------------------------

using Medidas = std::map<std::string, double>;

// Runs this program on one case and reads its "key value" lines.
bool Ejecutar(const std::vector<std::string>& args, Medidas& m)
{
    // The child's stdout becomes the pipe, so what it prints with Dar lands here. A failed case
    // returns false but keeps in m whatever figures arrived.
    int tubo[2];
    if (pipe(tubo) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(tubo[1], 1);
        close(tubo[0]);
        close(tubo[1]);
        std::vector<char*> argv;
        std::string yo = "/proc/self/exe";
        argv.push_back(yo.data());
        std::vector<std::string> copia(args);
        for (std::string& a : copia)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        // Reached only if execv fails. _exit doesn't flush the stdio buffer copied from the
        // parent, whose table text would otherwise go into the pipe among the figures.
        _exit(127);
    }
    // The parent must let go of the write end, or read would never see the end of the data.
    // Reading comes before waitpid so that a child with much to print can't block on a full pipe
    // while the parent waits for it.
    close(tubo[1]);
    std::string salida;
    char b[4096];
    for (ssize_t n; (n = read(tubo[0], b, sizeof b)) > 0;)
        salida.append(b, std::size_t(n));
    close(tubo[0]);
    int estado = 0;
    waitpid(pid, &estado, 0);
    std::istringstream in(salida);
    for (std::string k; in >> k;)
        in >> m[k];
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::fprintf(stderr, "datalog_bench: case %s failed (status %d)\n", args[0].c_str(), estado);
        return false;
    }
    return true;
}

double N_Log_N(int n) { return n * std::log2(double(n)); }

struct Objetivo {
    std::string que;
    double medido, limite;
    const char* unidad;
};

int Padre(const fs::path& dir)
{
    std::printf("datalog_bench: .gre lists of LOGs of %d outlets, 10 level measurements each\n", Tomas_Por_Log);
    // The cases inherit the platform; without one they run headless.
    const char* plataforma = std::getenv("QT_QPA_PLATFORM");
    if (!plataforma || std::string(plataforma) == "offscreen")
        std::printf("memory taken headless (offscreen): Certavo on a display takes more, 3.5-4 MiB under Xvfb\n"
                    "and up to 9-10 MiB on a desktop; QT_QPA_PLATFORM=xcb with a DISPLAY measures with windows\n\n");
    else
        std::printf("memory taken with windows on the Qt platform %s\n\n", plataforma);
    std::printf("%-9s %-9s %9s %9s %9s %9s %9s %5s %9s %9s\n", "registers", "order", "read ms", "sorts ms", "tree ms",
                "open ms", "list ms", "rows", "peak MiB", "again MiB");
    std::map<std::string, std::map<int, Medidas>> por_orden;
    bool bien = true;
    for (int n : Tamanhos)
        for (const char* orden : Ordenes) {
            const std::string ruta = (dir / ("lista_" + std::to_string(n) + "_" + orden[0] + ".gre")).string();
            std::ofstream(ruta, std::ios::binary) << Fichero_Gre(Lista(n, Tomas_Por_Log, 10, orden));
            Medidas m;
            bien = Ejecutar({"--fichero", dir.string(), ruta}, m) && m["registers"] == n && bien;
            std::printf("%-9d %-9s %9.2f %9.2f %9.2f %9.2f %9.2f %5.0f %9.1f %9.1f\n", n, orden, m["read"], m["sorts"],
                        m["tree"], m["open"], m["list"], m["rows"], m["peak"], m["peak2"]);
            std::fflush(stdout);
            por_orden[orden][n] = m;
        }

    std::printf("\nautomatic best/worst outlet (branch command) on one LOG\n");
    std::printf("%-9s %9s %9s %9s\n", "outlets", "search ms", "marks", "peak MiB");
    std::map<int, Medidas> busqueda;
    for (int n : Tamanhos) {
        const std::string ruta = (dir / ("log_" + std::to_string(n) + ".gre")).string();
        std::ofstream(ruta, std::ios::binary) << Fichero_Gre(Lista(n, n, 10, "creation"));
        Medidas m;
        bien = Ejecutar({"--busqueda", dir.string(), ruta}, m) && m["marked"] >= 2 && bien;
        std::printf("%-9d %9.2f %9.0f %9.1f\n", n, m["search"], m["marked"], m["peak"]);
        std::fflush(stdout);
        busqueda[n] = m;
    }

    std::printf("\ndownload of 3500 registers from the emulated meter (no pacing), all picked\n");
    Medidas d;
    bien = Ejecutar({"--descarga", dir.string(), "3500"}, d) && bien;
    std::printf("%-9s %12s %9s %9s\n", "registers", "download ms", "pick ms", "peak MiB");
    std::printf("%-9.0f %12.1f %9.2f %9.1f\n", d["registers"], d["download"], d["pick"], d["peak"]);

    // Times under a millisecond are mostly noise; the ratio of the whole range
    // is the firmer figure.
    const int primero = Tamanhos[0], ultimo = Tamanhos[std::size(Tamanhos) - 1];
    std::printf("\ngrowth: cost ratio of each step and of %d to %d registers\n", primero, ultimo);
    std::printf("  %-22s", "n log n");
    for (std::size_t i = 1; i < std::size(Tamanhos); ++i)
        std::printf(" %6.2f", N_Log_N(Tamanhos[i]) / N_Log_N(Tamanhos[i - 1]));
    const double nlogn = N_Log_N(ultimo) / N_Log_N(primero);
    std::printf("   %6.2f\n", nlogn);
    auto crecimiento = [&](const std::string& que, const std::map<int, Medidas>& m, const std::string& clave) {
        std::printf("  %-22s", que.c_str());
        for (std::size_t i = 1; i < std::size(Tamanhos); ++i) {
            const double a = m.at(Tamanhos[i - 1]).at(clave), b = m.at(Tamanhos[i]).at(clave);
            std::printf(" %6.2f", a > 0 ? b / a : 0.0);
        }
        const double a = m.at(primero).at(clave), b = m.at(ultimo).at(clave);
        const double total = a > 0 ? b / a : 0.0;
        std::printf("   %6.2f  %s\n", total, total <= nlogn * 1.25 ? "within n log n" : "ABOVE n log n");
    };
    for (const char* orden : Ordenes)
        for (const char* clave : {"read", "sorts", "tree", "open", "list"})
            crecimiento(std::string(clave) + ", " + orden, por_orden[orden], clave);
    crecimiento("best/worst search", busqueda, "search");

    const Objetivo objetivos[] = {
        {"open and sort 3500, in order", por_orden["in order"][3500]["open"], 100, "ms"},
        {"open and sort 3500, creation order", por_orden["creation"][3500]["open"], 100, "ms"},
        {"open and sort 3500, reversed", por_orden["reversed"][3500]["open"], 100, "ms"},
        {"best/worst, LOG of 1000 outlets", busqueda[1000]["search"], 20, "ms"},
        {"best/worst, LOG of 3500 outlets", busqueda[3500]["search"], 50, "ms"},
        {".gre read alone, 3500", por_orden["creation"][3500]["read"], 20, "ms"},
        {"Certavo with the 3500 file loaded", por_orden["creation"][3500]["peak"], 60, "MiB"},
        {"Certavo opening the 3500 file again", por_orden["creation"][3500]["peak2"], 60, "MiB"},
        {"Certavo after download and pick", d["peak"], 80, "MiB"},
    };
    std::printf("\ngoals\n");
    for (const Objetivo& o : objetivos) {
        const bool ok = o.medido >= 0 && o.medido <= o.limite;
        bien = bien && ok;
        std::printf("  %-36s %8.2f %-3s <= %5.0f  %s\n", o.que.c_str(), o.medido, o.unidad, o.limite,
                    ok ? "met" : "MISSED");
    }
    return bien ? 0 : 1;
}

} // namespace

// The headless platform's note on every window raised says nothing here.
void Mensajes_Qt(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (!texto.contains("does not support raise"))
        std::fprintf(stderr, "%s%s\n", tipo == QtWarningMsg ? "warning: " : "", texto.toLocal8Bit().constData());
}

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // With a folder, the files and cases stay there for a look.
    if (args.size() <= 1) {
        char plantilla[] = "/tmp/datalog_bench-XXXXXX";
        if (args.empty() && !mkdtemp(plantilla))
            return 2;
        const fs::path dir = args.empty() ? fs::path(plantilla) : fs::path(args[0]);
        fs::create_directories(dir);
        const int r = Padre(dir);
        std::error_code ec;
        if (args.empty())
            fs::remove_all(dir, ec);
        return r;
    }
    if (args.size() != 3)
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A runtime folder of its own: window titles and the port lock stay the run's.
    const fs::path dir = args[1];
    const fs::path runtime = dir / ("rt-" + std::to_string(getpid()));
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    qInstallMessageHandler(Mensajes_Qt);
    QApplication app(argc, argv);
    const fs::path propio = dir / ("caso-" + std::to_string(getpid()));
    int r = 2;
    if (args[0] == "--fichero")
        r = Caso_Fichero(propio, args[2]);
    else if (args[0] == "--busqueda")
        r = Caso_Busqueda(propio, args[2]);
    else if (args[0] == "--descarga")
        r = Caso_Descarga(propio, std::stoi(args[2]));
    std::fflush(stdout);
    // The windows are left to the exit: freeing them is no part of a case.
    _exit(r);
}
