// Runs Certavo's real "Descargar DATALOGs" handler, headless, with its wait
// window and gauge, against the meter emulator at the line's pace with a full
// data-log bank. The emulator runs in a child process, so the CPU printed is
// the program's alone. Prints the wall time, what the bytes need on a
// 115200-baud wire plus the download's fixed waits, their ratio and the CPU.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "emulator/datalog_fixture.h"
#include "emulator/meter_emulator.h"
#include "ictwizard/principal.h"
#include "ictwizard/ramales.h"
#include "ictwizard/unit_medidas.h"
#include "ictwizard/ventana_macros.h"
#include "meter/protocolo.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/seam.h"

namespace {

// 3500 registers, the most a download keeps: four LOGs of six channels that
// fill 57 KB of the bank's 63 KB.
std::string Banco_Lleno()
{
    std::ostringstream t;
    const int tomas[] = {1000, 1000, 1000, 500};
    for (int l = 0; l < 4; ++l) {
        t << "log LOG" << l << " P fecha=26-03-1" << l << " hora=10:30\n";
        for (int c = 0; c < 6; ++c)
            t << "canal sintonia=0 tipo=1 frec=" << 9425 + 55 * c << '\n';
        for (int i = 0; i < tomas[l]; ++i) {
            t << "toma " << 1000 + i;
            for (int c = 0; c < 6; ++c)
                t << ' ' << 300 + (i * 7 + c * 31 + l) % 500;
            t << '\n';
        }
    }
    return t.str();
}

// The bytes that crossed the line for these requests, both ways.
long Bytes_En_Linea(const std::vector<kvremu::Request>& log)
{
    long n = 0;
    for (const kvremu::Request& r : log) {
        n += long(r.bytes.size());
        if (r.kind == kvremu::Request::Poll)
            n += 1;
        else if (r.kind == kvremu::Request::MemoryRead)
            n += 2 + r.count / 2 * 2;
    }
    return n;
}

// The emulator's process: writes the pty's path, serves until the pipe closes,
// then writes the bytes on the line and the polls.
[[noreturn]] void Medidor(int salida, int fin)
{
    kvremu::MeterEmulator emu;
    emu.LoadBank(25, Imagen_Banco25(Leer_Fixture_DataLog(Banco_Lleno())));
    std::string error;
    if (!emu.Start(&error)) {
        std::fprintf(stderr, "descarga_bench: %s\n", error.c_str());
        _exit(1);
    }
    const std::string ruta = emu.PtyPath() + "\n";
    (void)!write(salida, ruta.data(), ruta.size());
    char c;
    while (read(fin, &c, 1) > 0) {
        const auto log = emu.Requests();
        int sondeos = 0;
        for (const kvremu::Request& r : log)
            sondeos += r.kind == kvremu::Request::Poll;
        const std::string cifras = std::to_string(Bytes_En_Linea(log)) + " " + std::to_string(sondeos) + "\n";
        (void)!write(salida, cifras.data(), cifras.size());
        emu.ClearRequests();
    }
    emu.Stop();
    _exit(0);
}

std::string Linea(int fd)
{
    std::string s;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n')
        s += c;
    return s;
}

double Cpu_Proceso()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv)
{
    int a[2], b[2];
    if (pipe(a) != 0 || pipe(b) != 0)
        return 1;
    const pid_t hijo = fork();
    if (hijo == 0) {
        close(a[0]);
        close(b[1]);
        Medidor(a[1], b[0]);
    }
    close(a[1]);
    close(b[0]);
    const std::string pty = Linea(a[0]);
    if (pty.empty())
        return 1;

    // A suite folder of its own, as the program is installed.
    char plantilla[] = "/tmp/descarga_bench.XXXXXX";
    const std::filesystem::path dir = mkdtemp(plantilla);
    std::filesystem::create_directories(dir / "Comun");
    std::filesystem::create_directories(dir / "KVR_CRTV" / "Samples");
    std::filesystem::create_directories(dir / "run");
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    std::filesystem::copy(std::string(KVR_SOURCE_DIR) + "/suite/KVR_CRTV/Imagenes", dir / "KVR_CRTV" / "Imagenes",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "Comun" / "Configuracion.ini") << "[VARIOS]\r\nPuerto=COM1\r\nPrimeraVez=NO\r\n";
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    setenv("KVR_COM1", pty.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcl::Init(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // figures with a point, whatever the user's locale

    const std::string carpeta = (dir / "KVR_CRTV").string() + "/";
    Iniciar_Certavo(carpeta);
    VentanaRamales = new TVentanaRamales(nullptr);
    VentanaMacros = new TVentanaMacros(nullptr);
    auto* principal = new TVentanaPrincipal(nullptr, carpeta);
    VentanaPrincipal = principal;
    Application->FormCreated(principal);
    principal->Show();
    std::vector<std::string> mensajes;
    vcl::SetDialogHandler([&](const vcl::DialogRequest& r, vcl::DialogAnswer& ans) {
        if (r.Kind == vcl::DialogKind::Form) {
            VentanaRamales->ComboBox2->ItemIndex = 0;
            VentanaRamales->ComboBox2Change(nullptr);
            VentanaRamales->ComboBox1->ItemIndex = 1;
            ans.Result = mrOk;
        } else {
            mensajes.push_back(ToUtf8(r.Text));
            ans.Result = IDOK;
        }
        return true;
    });
    principal->ToolButton1Click(nullptr);
    Application->ProcessMessages();
    TVentanaMedidas* ventana = VentanaMedidas;
    if (!ventana)
        return 1;

    const int vueltas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    bool bien = true;
    for (int v = 0; v < vueltas; ++v) {
        mensajes.clear();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = Cpu_Proceso();
        ventana->BitBtn1Click(nullptr);
        const double cpu = Cpu_Proceso() - c0;
        const double pared = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        (void)!write(b[1], "x", 1);
        std::istringstream cifras(Linea(a[0]));
        long bytes = 0;
        int sondeos = 0;
        cifras >> bytes >> sondeos;
        // The handshake's 10 ms and 1000 ms for every poll, the 500 ms before the picker.
        const double esperas = 0.010 + sondeos * 1.0 + 0.5;
        const double linea = double(bytes) * kvremu::kByteMicros * 1e-6;
        const double razon = pared / (linea + esperas);
        const double parte = 100.0 * cpu / pared;
        std::printf("Certavo's data-log download, %d registers, run %d of %d\n", ventana->NumRegistrosDescargados,
                    v + 1, vueltas);
        std::printf("  bytes on the wire    %ld (requests and replies, 10 bits each)\n", bytes);
        std::printf("  wall time            %.3f s\n", pared);
        std::printf("  wire time            %.3f s  + fixed waits %.3f s (%d poll)\n", linea, esperas, sondeos);
        std::printf("  wall / (wire+waits)  %.3f   (goal: at most 1.03)%s\n", razon, razon <= 1.03 ? "" : "  MISSED");
        std::printf("  program CPU          %.3f s = %.1f%% of the wall time (goal: at most 3%%)%s\n", cpu, parte,
                    parte <= 3.0 ? "" : "  MISSED");
        for (const std::string& m : mensajes)
            std::printf("  message: %s\n", m.c_str());
        bien = bien && mensajes.empty() && ventana->NumRegistrosDescargados == 3500;
    }

    delete principal;
    delete VentanaMacros;
    delete VentanaRamales;
    close(b[1]);
    waitpid(hijo, nullptr, 0);
    std::filesystem::remove_all(dir);
    return bien ? 0 : 1;
}
