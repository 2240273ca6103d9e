// Reads a whole memory bank through the meter link (TMonitorPSerie, the
// protocol, the serial device and the port lock) from the emulator over a
// pseudo-terminal at the line's real pace, and prints how the time compares with
// what the bytes need on a 115200-baud wire and how much CPU the link used.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "emulator/meter_emulator.h"
#include "meter/protocolo.h"
#include "platform/vcl/forms.h"

namespace {

// Counts the calling thread alone, so work on other threads of the process stays out of the
// figure.
double ThreadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WireSeconds(long bytes) { return double(bytes) * kvremu::kByteMicros * 1e-6; }

struct Phase {
    double wall = 0, cpu = 0;
    long requested = 0, onWire = 0;
};

// run gets the Phase to fill in its byte counts; the times are written here afterwards. The CPU
// readings sit inside the wall readings.
template <class F>
Phase Measure(F run)
{
    Phase p;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuSeconds();
    run(p);
    p.cpu = ThreadCpuSeconds() - c0;
    p.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return p;
}

// fixedWaits is the time spent waiting whatever the line's speed, and it joins the wire time as
// the divisor. The goals are printed as text only: the exit code rests on the data read.
void Report(const char* name, const Phase& p, double fixedWaits)
{
    const double wire = WireSeconds(p.onWire);
    std::printf("%s\n", name);
    std::printf("  bytes requested      %ld\n", p.requested);
    std::printf("  bytes on the wire    %ld (requests and replies, 10 bits each)\n", p.onWire);
    std::printf("  wall time            %.3f s\n", p.wall);
    std::printf("  wire time            %.3f s  + fixed waits %.3f s\n", wire, fixedWaits);
    std::printf("  wall / (wire+waits)  %.3f   (goal: at most 1.05)\n", p.wall / (wire + fixedWaits));
    std::printf("  CPU time             %.3f s = %.1f%% of the wall time (goal: under 5%%)\n", p.cpu,
                100.0 * p.cpu / p.wall);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcl::Init(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // figures with a point, whatever the user's locale

    std::vector<std::uint8_t> bank(65536);
    // Starts 7, 38, 69 and repeats only after 256 bytes, because 31 is odd. Data shifted by one
    // block of 250 would therefore show in the comparison.
    for (std::size_t i = 0; i < bank.size(); ++i)
        bank[i] = std::uint8_t(i * 31 + 7);
    kvremu::MeterEmulator emu;
    emu.LoadBank(25, bank);
    std::string error;
    if (!emu.Start(&error)) {
        std::fprintf(stderr, "serial_bench: %s\n", error.c_str());
        return 1;
    }
    // The variable's number and NumeroPuerto have to agree, and both must be set before the port
    // is opened.
    setenv("KVR_COM9", emu.PtyPath().c_str(), 1);
    NumeroPuerto = 9;
    Aviso_Puerto_No_Disponible = [] {
        std::fprintf(stderr, "serial_bench: the emulator's port cannot be opened\n");
    };
    if (Abrir_Puerto_Medidor() != 0)
        return 1;

    int estado = 0;
    const Phase handshake = Measure([&](Phase& p) {
        estado = Conectar_Medidor();
        p.onWire = 3; // 0A, 00 and the state byte
    });
    if (estado != Medidor_Preparado) {
        std::fprintf(stderr, "serial_bench: handshake gave %d\n", estado);
        return 1;
    }

    int fallos = 0;
    std::vector<std::uint16_t> words(65536 / 2);
    const Phase read = Measure([&](Phase& p) {
        // A long, since 16 bits would wrap to 0 before reaching 65536. 262 blocks of 250 bytes and
        // a last one of 36 make 263 requests; with 7 bytes more for each, 67377 cross the line.
        // The lengths are even, so address / 2 is a whole word index.
        for (long address = 0; address < 65536;) {
            const int n = int(std::min(250L, 65536 - address));
            fallos += Leer_Memoria_Medidor(std::uint16_t(address), &words[std::size_t(address / 2)], 25,
                                           std::uint8_t(n));
            p.requested += n;
            p.onWire += 5 + 2 + n;
            address += n;
        }
    });

    // A meter that stops answering: the wait must sleep, not spin.
    kvremu::FaultModes silent;
    // Comes after the handshake and the read, which both need a meter that replies.
    silent.state = kvremu::FaultModes::State::Silent;
    emu.SetFaults(silent);
    const Phase idle = Measure([&](Phase& p) {
        Trama_Comando[0] = 0x00;
        Enviar_Trama(1);
        Esperar_Byte();
        p.onWire = 1;
    });
    Desconectar_Medidor();
    emu.Stop();

    bool right = true;
    // The low byte comes first in the bank: 7 and 38 make the word 7 + 38 * 256 = 9735.
    for (std::size_t i = 0; i < words.size(); ++i)
        right = right && words[i] == (bank[2 * i] | bank[2 * i + 1] << 8);

    Report("handshake (answered on the first poll)", handshake, 1.010);
    Report("bank 25, 65536 bytes in blocks of 250", read, 0.0);
    std::printf("  failed attempts      %d; words %s\n", fallos, right ? "as stored" : "WRONG");
    Report("a poll that gets no answer (one 2000 ms wait)", idle, 2.0);
    return right && fallos == 0 ? 0 : 1;
}
