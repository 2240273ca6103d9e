// The meter link under random line timing: many downloads of both programs'
// link code (Certavo's data-log memory, Trazeo's bus query and bank 28), each
// against its own emulator and pseudo-terminal, several in parallel, with
// stalls, cuts, one-byte hand-over, pauses in replies, late replies and extra
// poll answers drawn at random. Every download must end with the meter's own
// data or with a read given up (the program's connection message); the program
// prints how many ended each way and describes every one that ended with other
// data. Not a test: it runs for minutes.
//
//   enlace_soak [--downloads N] [--jobs J] [--seed S] [--only I]
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/datalog_fixture.h"
#include "emulator/graph_fixture.h"
#include "emulator/meter_emulator.h"
#include "graphdata/descarga.h"
#include "meter/identificacion.h"
#include "meter/memoria_datalog.h"
#include "meter/protocolo.h"
#include "meter/puerto_serie.h"

namespace {

using kvremu::FaultModes;

const std::string Fuente = KVR_SOURCE_DIR;

// Defaults when nothing is given on the command line. A negative sola means that all descargas
// run; from 0 up it is the index of the one download to run.
struct Opciones {
    int descargas = 2000;
    int trabajos = 12;
    unsigned semilla = 22;
    int sola = -1;
};

// The faults of download i, and what they are in words.
struct Sorteo {
    // Set from the parity of the index: even downloads run Certavo's reads, odd ones Trazeo's. The
    // parent relies on the same parity when it counts.
    bool trazeo = false;
    bool paced = false;
    FaultModes antes;   // from the start: poll answers
    FaultModes despues; // after the handshake: the replies
    std::string texto;
};

// Each download has a generator of its own, seeded from the seed and its index: seed 22 and
// download 5 give 22 * 1000003 + 5 = 22000071. So its faults depend neither on the number of jobs
// nor on the other downloads, and --only can repeat one with the same draw. The draws are taken in
// sequence: adding, removing or moving one changes everything drawn after it for the same seed.
Sorteo Sortear(unsigned semilla, int i)
{
    std::mt19937 g(semilla * 1000003u + unsigned(i));
    // Both ends are included, so moneda(10) is true for 1 to 10 out of 1 to 100.
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    auto moneda = [&](int porCiento) { return entre(1, 100) <= porCiento; };
    Sorteo s;
    s.trazeo = i % 2 == 1;
    s.paced = moneda(10);
    std::ostringstream t;
    t << (s.trazeo ? "trazeo" : "certavo") << (s.paced ? " paced" : "");
    // The second coin is thrown only when the first fails, so the stray byte comes in 10% of the
    // remaining 85%, 8.5% of downloads, and never together with the prefix.
    if (moneda(15)) {
        s.antes.pollPrefix = 0;
        t << " poll-prefix 00";
    } else if (moneda(10)) {
        s.antes.strayByte = 0;
        t << " stray 00";
    }
    FaultModes& f = s.despues;
    // Reads after the handshake: Certavo about 270, Trazeo about 270 too.
    const int lecturas = 270;
    // The one to three kinds are drawn with repetition. Different kinds add up in the same
    // FaultModes; a kind drawn twice overwrites its own fields, so the text names it twice and its
    // last figures are the ones in force.
    const int familias = entre(1, 3);
    for (int k = 0; k < familias; ++k) {
        switch (entre(0, 4)) {
        case 0: { // a stall: the rest later, on replies in a row
            f.tailRead = entre(1, lecturas);
            f.tailAfter = entre(0, 251);
            f.tailDelayMs = moneda(70) ? entre(2000, 4500) : entre(50, 2000);
            // Half of the stalls touch one reply, 40% two to four (80% of the other half), and the
            // last 10% get -1.
            f.tailReplies = moneda(50) ? 1 : moneda(80) ? entre(2, 4) : -1;
            t << " late-tail " << f.tailRead << ':' << f.tailAfter << ':' << f.tailDelayMs << ':' << f.tailReplies;
            break;
        }
        case 1: // a cut: the rest never comes
            f.cutRead = entre(1, lecturas);
            f.cutAfter = entre(0, 251);
            f.cutReplies = entre(1, 3);
            t << " cut " << f.cutRead << ':' << f.cutAfter << ':' << f.cutReplies;
            break;
        case 2: // a line that hands bytes over one at a time
            f.chunkBytes = 1;
            t << " chunk 1";
            break;
        case 3: // a meter that pauses inside its replies
            f.gapMs = entre(20, 400);
            f.gapEvery = entre(8, 120);
            f.gapRead = entre(1, lecturas);
            f.gapReplies = entre(1, 6);
            t << " gap " << f.gapMs << ':' << f.gapEvery << ':' << f.gapRead << ':' << f.gapReplies;
            break;
        default: // late replies
            f.replyDelayMs = moneda(60) ? entre(1800, 3500) : entre(100, 1800);
            f.delayedReplies = entre(1, 2);
            t << " reply-delay " << f.replyDelayMs << ':' << f.delayedReplies;
            break;
        }
    }
    s.texto = t.str();
    return s;
}

// Mensaje is an accepted end, since the program noticed the trouble and gave up; one Otros is
// enough to make the whole run exit with 1.
enum class Final { Bien, Mensaje, Otros };

// What a download ended with, and where when it was not right.
struct Resultado {
    Final final = Final::Bien;
    std::string donde;
};

// What the emulated meter holds and what the reads are compared with. Both uses take the same
// images, so a difference can only arise between the emulator's memory and the program's result.
struct Medidor {
    std::vector<std::uint8_t> banco25, banco28, bus;
    int logs = 0, graficas = 0;
    bool pandex = false;
};

Medidor Preparar_Medidor()
{
    Medidor m;
    const DataLog_Fixture d = Cargar_Fixture_DataLog(Fuente + "/tests/fixtures/demo/edificio_datalogs.txt");
    m.banco25 = Imagen_Banco25(d);
    m.logs = int(d.Logs.size());
    const Graficas_Fixture g = Cargar_Fixture_Graficas(Fuente + "/tests/fixtures/demo/edificio_graficas.txt");
    m.banco28 = Imagen_Banco28(g);
    m.bus = Imagen_Bus_Familia(g);
    m.pandex = g.Pandex;
    // The expected chart count comes from the first 30 bytes of the bank's image, so the image
    // must hold at least that many.
    std::uint8_t treinta[30];
    std::memcpy(treinta, m.banco28.data(), 30);
    m.graficas = Contar_Bits_Libres(treinta);
    return m;
}

Resultado Fin(Final f, std::string donde = "") { return {f, std::move(donde)}; }

// The model read, which both programs make: nothing when it read right.
std::optional<Resultado> Modelo()
{
    // The failure count is looked at before the value: after a read given up the value means
    // nothing, and comparing it first would report other data where the program shows its message.
    // The reads below keep this order.
    int fallos = 0;
    const AnsiString modelo = Leer_Modelo_Medidor(&fallos);
    if (fallos >= Intentos_Medidor)
        return Fin(Final::Mensaje, "model");
    if (modelo != "KVR 52")
        return Fin(Final::Otros, "model " + modelo.str());
    return std::nullopt;
}

// Certavo's reads: model, firmware, marker, map, the LOG area.
Resultado Certavo(const Medidor& m)
{
    if (auto r = Modelo())
        return *r;
    int fallos = 0;
    // Modelo() has just returned nothing, which it does only when the meter answered exactly this
    // model.
    const AnsiString modelo = "KVR 52";
    const AnsiString version = Leer_Version_Medidor(modelo, &fallos);
    if (fallos >= Intentos_Medidor)
        return Fin(Final::Mensaje, "firmware");
    if (version != "2.08.00002")
        return Fin(Final::Otros, "firmware " + version.str());
    const auto marca = Leer_Marca_Registrador();
    if (!marca)
        return Fin(Final::Mensaje, "marker");
    // The marker is stored low byte first: bytes 34 12 (hex) make 0x1234.
    if (*marca != (m.banco25[0] | m.banco25[1] << 8))
        return Fin(Final::Otros, "marker");
    const auto logs = Contar_DataLogs();
    if (!logs)
        return Fin(Final::Mensaje, "map");
    if (*logs != m.logs)
        return Fin(Final::Otros, "map counts " + std::to_string(*logs));
    // The image is a global that outlives the download, and every download of a worker reads the
    // same bank. Without clearing it, bytes left by an earlier download would pass for bytes just
    // read and hide a hole.
    std::memset(Imagen_Memoria_DataLogs, 0, sizeof Imagen_Memoria_DataLogs);
    if (!Leer_Imagen_DataLogs())
        return Fin(Final::Mensaje, "LOG area");
    // Only the LOG area is compared, from Direccion_DataLogs on; the first address that differs is
    // reported.
    for (int a = Direccion_DataLogs; a < Tamanho_Imagen_DataLogs; ++a)
        if (Imagen_Memoria_DataLogs[a] != m.banco25[std::size_t(a)])
            return Fin(Final::Otros, "LOG area byte " + std::to_string(a));
    return Fin(Final::Bien);
}

// Trazeo's: family (bus), model, marker, count, bank 28.
Resultado Trazeo(const Medidor& m)
{
    // This read has no failure counter: an empty family stands for a read given up.
    const AnsiString familia = Leer_Familia_Medidor();
    if (familia.IsEmpty())
        return Fin(Final::Mensaje, "family");
    if (familia != (m.pandex ? "PANDEX" : "KVR"))
        return Fin(Final::Otros, "family " + familia.str());
    if (auto r = Modelo())
        return *r;
    int fallos = 0;
    const std::uint16_t marca = Leer_Marca_Graficas(&fallos);
    if (fallos >= Intentos_Medidor)
        return Fin(Final::Mensaje, "marker");
    if (marca != (m.banco28[0] | m.banco28[1] << 8))
        return Fin(Final::Otros, "marker");
    const int n = Contar_Graficas(&fallos);
    if (fallos >= Intentos_Medidor)
        return Fin(Final::Mensaje, "count");
    if (n != m.graficas)
        return Fin(Final::Otros, "count " + std::to_string(n));
    // A new vector for each download, so nothing from an earlier one can pass the comparison.
    std::vector<std::uint8_t> imagen;
    if (!Leer_Banco_Graficas(imagen))
        return Fin(Final::Mensaje, "bank 28");
    for (int a = Inicio_Registros; a < Bytes_Banco_Graficas; ++a)
        if (imagen[std::size_t(a)] != m.banco28[std::size_t(a)])
            return Fin(Final::Otros, "bank 28 byte " + std::to_string(a));
    return Fin(Final::Bien);
}

// One download from start to end, against a new emulator. The link code keeps its port in globals,
// so a worker can run only one at a time; parallel runs need separate processes.
Resultado Descargar(const Medidor& m, const Sorteo& s)
{
    kvremu::MeterEmulator emu;
    emu.LoadBank(25, m.banco25);
    emu.LoadBank(Banco_Graficas, m.banco28);
    emu.LoadBank(Banco_Bus, m.bus);
    emu.SetPaced(s.paced);
    // Set before the emulator starts, so that the handshake's polls already meet these faults.
    emu.SetFaults(s.antes);
    std::string error;
    if (!emu.Start(&error))
        return Fin(Final::Otros, "emulator: " + error);
    // Every emulator has its own pseudo-terminal, so the variable is overwritten each time; the 9
    // in its name has to match NumeroPuerto.
    setenv("KVR_COM9", emu.PtyPath().c_str(), 1);
    NumeroPuerto = 9;
    // The port object of the previous download belongs to a terminal that is gone. The pointer is
    // cleared as well, so nothing uses the deleted object.
    delete Puerto_Medidor;
    Puerto_Medidor = nullptr;
    Resultado r;
    // No drawn fault acts on opening the port, so a failure here counts as Otros and not as a
    // connection message.
    if (Abrir_Puerto_Medidor() != 0) {
        r = Fin(Final::Otros, "port");
    } else if (Conectar_Medidor() != Medidor_Preparado) {
        r = Fin(Final::Mensaje, "handshake");
    } else {
        // The reply faults wait for a finished handshake; earlier, they could end the download
        // before any of the reads under trial.
        emu.SetFaults(s.despues);
        r = s.trazeo ? Trazeo(m) : Certavo(m);
    }
    // Reached on every path, also after a failed opening. The program lets go of the port before
    // the emulator behind it stops.
    Desconectar_Medidor();
    emu.Stop();
    return r;
}

// These words are also what main reads back from the pipe: it knows "right" and "message" and
// counts any other word as other data, so a change here needs one there.
const char* Nombre(Final f) { return f == Final::Bien ? "right" : f == Final::Mensaje ? "message" : "OTHER"; }

// A worker: downloads i = w, w + J, ... and one line per download on `salida`.
[[noreturn]] void Trabajar(const Opciones& o, int w, int salida)
{
    // A port lock of its own.
    const std::string run = "/tmp/enlace_soak." + std::to_string(getpid());
    // All workers use port number 9, so with a shared runtime folder they would compete for one
    // lock. The process number keeps the folders apart.
    mkdir(run.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    const Medidor m = Preparar_Medidor();
    // Workers share out the indexes by stride: with 12 jobs, worker 3 takes 3, 15, 27 and so on,
    // and each index falls to exactly one worker.
    for (int i = w; i < o.descargas; i += o.trabajos) {
        if (o.sola >= 0 && i != o.sola)
            continue;
        const Sorteo s = Sortear(o.semilla, i);
        const auto t0 = std::chrono::steady_clock::now();
        const Resultado r = Descargar(m, s);
        const double seg = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::ostringstream l;
        l << i << ' ' << Nombre(r.final) << ' ' << seg << " | " << s.texto << (r.donde.empty() ? "" : " | ")
          << r.donde << '\n';
        const std::string t = l.str();
        (void)!write(salida, t.data(), t.size());
    }
    rmdir(run.c_str());
    // The status is 0 however the downloads ended; the parent judges by the lines alone.
    _exit(0);
}

Opciones Leer_Opciones(int argc, char** argv)
{
    Opciones o;
    // Options are read in pairs: a last word without a value is ignored, and an unknown option is
    // skipped with its value. Text that is no number reads as 0, which downloads and jobs raise to
    // 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const int v = std::atoi(argv[i + 1]);
        if (a == "--downloads")
            o.descargas = std::max(1, v);
        else if (a == "--jobs")
            o.trabajos = std::max(1, v);
        else if (a == "--seed")
            o.semilla = unsigned(v);
        else if (a == "--only")
            o.sola = v;
    }
    // Keeps the chosen index inside the workers' loop: --only 5000 with the default 2000 raises
    // the total to 5001.
    if (o.sola >= 0)
        o.descargas = std::max(o.descargas, o.sola + 1);
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const Opciones o = Leer_Opciones(argc, argv);
    std::vector<pollfd> tubos;
    std::vector<pid_t> hijos;
    for (int w = 0; w < o.trabajos; ++w) {
        int p[2];
        if (pipe(p) != 0)
            return 1;
        const pid_t h = fork();
        if (h == 0) {
            close(p[0]);
            Trabajar(o, w, p[1]);
        }
        // The parent must drop its copy of the write end before the next fork. While any process
        // holds one, the read never reports the end and the loop below would not finish.
        close(p[1]);
        tubos.push_back({p[0], POLLIN, 0});
        hijos.push_back(h);
    }
    const auto t0 = std::chrono::steady_clock::now();
    // Rows are the program (0 Certavo, 1 Trazeo, from the index's parity); columns are right,
    // message and other.
    int cuentas[2][3] = {};
    std::vector<std::string> otros;
    // For each pipe, the bytes after its last line break, kept until the rest of the line arrives.
    std::vector<std::string> resto(tubos.size());
    int hechas = 0, abiertos = int(tubos.size());
    while (abiertos > 0) {
        if (poll(tubos.data(), tubos.size(), -1) < 0)
            break;
        for (std::size_t k = 0; k < tubos.size(); ++k) {
            // A worker's exit also sets revents, as a hang-up, and the read then returns 0.
            if (tubos[k].fd < 0 || !tubos[k].revents)
                continue;
            char buf[4096];
            const ssize_t n = read(tubos[k].fd, buf, sizeof buf);
            if (n <= 0) {
                close(tubos[k].fd);
                // poll skips negative descriptors. The entry stays in place, so that k still
                // matches resto.
                tubos[k].fd = -1;
                --abiertos;
                continue;
            }
            resto[k].append(buf, std::size_t(n));
            // One read may bring several lines or part of one. From "7 right 2.1 | trazeo", a line
            // break and "19 mes", download 7 is counted now and "19 mes" waits for the next read.
            for (std::size_t fin; (fin = resto[k].find('\n')) != std::string::npos;) {
                const std::string linea = resto[k].substr(0, fin);
                resto[k].erase(0, fin + 1);
                std::istringstream in(linea);
                int i;
                std::string final;
                in >> i >> final;
                const int f = final == "right" ? 0 : final == "message" ? 1 : 2;
                ++cuentas[i % 2][f];
                // With --only the line is kept whatever its ending, so the repeated download is
                // always described at the end.
                if (f == 2 || o.sola >= 0)
                    otros.push_back(linea);
                if (++hechas % 100 == 0 || o.sola >= 0)
                    std::printf("%d downloads done\n", hechas), std::fflush(stdout);
            }
        }
    }
    for (pid_t h : hijos)
        waitpid(h, nullptr, 0);
    const double seg = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("\n%d random downloads in %.0f s, %d at a time (seed %u)\n", hechas, seg, o.trabajos, o.semilla);
    const char* programas[] = {"Certavo (data-log memory)", "Trazeo (bus query, bank 28)"};
    for (int p = 0; p < 2; ++p)
        std::printf("  %-28s right %5d   connection message %5d   other data %d\n", programas[p],
                    cuentas[p][0], cuentas[p][1], cuentas[p][2]);
    for (const std::string& l : otros)
        std::printf("  %s\n", l.c_str());
    // Connection messages do not fail the run, however many there are.
    return cuentas[0][2] + cuentas[1][2] == 0 ? 0 : 1;
}
