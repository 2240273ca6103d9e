// kvr-emulator: the virtual meter as a program. Prints the pty's path (or writes
// it to a file), then answers until interrupted, logging every request.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "emulator/datalog_fixture.h"
#include "emulator/graph_fixture.h"
#include "emulator/meter_emulator.h"
#include "graphdata/descarga.h"

namespace {

// Set by the signal handlers and polled by the loop in main, which then does the cleaning up
// outside the handler.
std::atomic<bool> quit {false};

const char* const kUsage = R"(usage: kvr-emulator [options]
  --id FILE            identification fixture (model, firmware, build, newer_build)
  --bank N=FILE        raw image of memory bank N (25 data logs, 28 graphs)
  --datalog FILE       data-log fixture (emulator/datalog_fixture.h) as bank 25
  --graphs FILE        graph fixture (emulator/graph_fixture.h) as bank 28, with the
                       family the bus query reports
  --path-file FILE     write the pty's path to FILE instead of standard output
  --link PATH          also make PATH a symbolic link to the pty
  --log FILE           log requests to FILE (default: standard error)
  --no-pace            answer at once instead of at 115200 baud
  --state S            answer to polls: ready, silent, busy (0xF0), d5
  --answer-on-poll N   polls before the N-th get no answer
  --stray B            the first answered poll gets byte B (0..255) instead
  --poll-prefix B      send byte B before every poll answer (0: "00 5D")
  --cut-after K        cut replies after K bytes (the rest never comes) ...
  --cut-times N        ... the next N replies, or "always" ...
  --cut-from W         ... from memory read W on (default: the next)
  --noise N            N garbage bytes before every reply
  --reply-delay MS     pause before answers ...
  --delayed N          ... the next N of them (default: every one)
  --byte-delay US      extra time for every byte
  --chunk N            hand bytes over N at a time (1: one by one, as some USB
                       adapters do; default 16 paced, all at once unpaced)
  --gap MS:E[:W[:N]]   pause MS ms after every E bytes of a reply: of every
                       reply, or of N replies ("always": every one) from memory
                       read W on
  --hang-up-after K    hang up after K bytes of the next memory-read reply
  --late-tail W:K:M[:N]
                       the reply to memory read W (the N-th read, or
                       BANK@ADDRESS) stops after K bytes; the rest follows M ms
                       later; the same for N replies in a row (with
                       BANK@ADDRESS: the next N reads of that block), "always"
                       for every one (default: once)
)";

std::string Describe(const kvremu::Request& r)
{
    char head[64];
    std::snprintf(head, sizeof head, "%10.1f ms ", r.atMs);
    switch (r.kind) {
    case kvremu::Request::Connect: return head + std::string("0A (connect or end)");
    case kvremu::Request::Poll: return head + std::string("00 (poll)");
    case kvremu::Request::MemoryRead: {
        char b[96];
        std::snprintf(b, sizeof b, "read bank %d address %d count %d", r.bank, r.address, r.count);
        return head + std::string(b);
    }
    default: {
        char b[32];
        // A request without bytes is shown as 00 instead of reading past an empty list.
        std::snprintf(b, sizeof b, "%02X (unknown)", r.bytes.empty() ? 0 : r.bytes[0]);
        return head + std::string(b);
    }
    }
}

// Its result is always false, so Configure can return the call directly; main discards it with a
// comma and returns 1.
bool Fail(const std::string& why)
{
    std::cerr << "kvr-emulator: " << why << "\n";
    return false;
}

// Base 0 lets the user write 80 or 0x50 for the same value, but a leading zero means octal: 010 is
// 8. Trailing characters and values outside lo..hi are refused, and out is then left as it was. A
// number too long for long is clamped by strtol and fails the range test, the limits used here
// being far smaller.
bool ParseInt(const std::string& s, int lo, int hi, int& out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    if (s.empty() || *end || v < lo || v > hi)
        return false;
    out = int(v);
    return true;
}

// Splits "a:b:c" at its colons.
std::vector<std::string> Fields(const std::string& v)
{
    // Empty fields are kept, so "5::2" gives three and an empty text gives one; ParseInt later
    // refuses the blank ones.
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t c; (c = v.find(':', from)) != std::string::npos; from = c + 1)
        out.push_back(v.substr(from, c - from));
    out.push_back(v.substr(from));
    return out;
}

// A count of replies: a number or "always" (-1).
bool ParseReplies(const std::string& s, int& out)
{
    if (s == "always") {
        out = -1;
        return true;
    }
    return ParseInt(s, 1, 1000000, out);
}

// "W:K:M[:N]", W being N or BANK@ADDRESS.
bool ParseLateTail(const std::string& v, kvremu::FaultModes& f)
{
    // Values go into f as they are parsed, so a failure can leave it half filled; Configure then
    // stops before f reaches the emulator.
    const auto p = Fields(v);
    if (p.size() < 3 || p.size() > 4)
        return false;
    // With '@' the read is named by its block, otherwise by its number: "25@1500:10:300" sets bank
    // 25, address 1500, 10 bytes and 300 ms, while "3:10:300" sets tailRead to 3. Without a fourth
    // field tailReplies keeps its default.
    const auto at = p[0].find('@');
    const bool ok = at == std::string::npos
                        ? ParseInt(p[0], 1, 1000000, f.tailRead)
                        : ParseInt(p[0].substr(0, at), 0, 255, f.tailBank) &&
                              ParseInt(p[0].substr(at + 1), 0, 65535, f.tailAddress);
    return ok && ParseInt(p[1], 0, 1000, f.tailAfter) && ParseInt(p[2], 0, 600000, f.tailDelayMs) &&
           (p.size() < 4 || ParseReplies(p[3], f.tailReplies));
}

// "MS:E[:W[:N]]".
bool ParseGap(const std::string& v, kvremu::FaultModes& f)
{
    const auto p = Fields(v);
    if (p.size() < 2 || p.size() > 4)
        return false;
    // Omitted fields keep their defaults: "20:8" sets gapMs and gapEvery alone, and
    // "20:8:3:always" also sets gapRead to 3 and gapReplies to -1.
    return ParseInt(p[0], 1, 600000, f.gapMs) && ParseInt(p[1], 1, 1000, f.gapEvery) &&
           (p.size() < 3 || ParseInt(p[2], 1, 1000000, f.gapRead)) &&
           (p.size() < 4 || ParseReplies(p[3], f.gapReplies));
}

// Loads a fixture; false with the file and the reason when it cannot be read or parsed.
template <class F>
bool Fixture(const std::string& fichero, std::string& err, F cargar)
{
    // The callable both parses and loads the bank, so an error in either step is reported under
    // the file's name.
    try {
        cargar();
        return true;
    } catch (const std::exception& e) {
        err = fichero + ": " + e.what();
        return false;
    }
}

// The settings main itself acts on; the others go to the emulator or into FaultModes.
struct Options {
    std::string pathFile, link, log;
};

// Banks, identification and pacing are applied as their options are met, in command-line order.
// Fault settings gather in f and are handed over once, after the last option, so a bad option
// leaves them unapplied.
bool Configure(int argc, char** argv, kvremu::MeterEmulator& emu, Options& o)
{
    kvremu::FaultModes f;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        // Handled before the test for a following value, because it takes none.
        if (a == "--no-pace") {
            emu.SetPaced(false);
            continue;
        }
        // From here on an option needs a value, so an unknown word at the end of the line lands
        // here too; hence the double wording.
        if (i + 1 >= argc)
            return Fail("unknown option or missing value: " + a + "\n" + kUsage);
        // The next word is taken whatever it looks like: "--log --link" logs to a file called
        // "--link".
        const std::string v = argv[++i];
        std::string err;
        bool ok = true;
        if (a == "--id") {
            kvremu::Identification id;
            ok = kvremu::LoadIdentificationFile(v, id, &err);
            if (ok)
                emu.SetIdentification(id);
        } else if (a == "--bank") {
            int bank;
            auto eq = v.find('=');
            // The split is at the first '=', so a file name may hold others: "25=a=b.bin" loads
            // "a=b.bin". bank has no value until ParseInt succeeds, and the && keeps it from being
            // used before that.
            ok = eq != std::string::npos && ParseInt(v.substr(0, eq), 0, 255, bank) &&
                 emu.LoadBankFile(bank, v.substr(eq + 1), &err);
        } else if (a == "--datalog") {
            ok = Fixture(v, err, [&] { emu.LoadBank(25, Imagen_Banco25(Cargar_Fixture_DataLog(v))); });
        } else if (a == "--graphs") {
            ok = Fixture(v, err, [&] {
                // One parse feeds both banks, so the family reported on the bus belongs to the
                // same fixture as the graphs.
                const Graficas_Fixture g = Cargar_Fixture_Graficas(v);
                emu.LoadBank(Banco_Graficas, Imagen_Banco28(g));
                emu.LoadBank(Banco_Bus, Imagen_Bus_Familia(g));
            });
        } else if (a == "--path-file") {
            o.pathFile = v;
        } else if (a == "--link") {
            o.link = v;
        } else if (a == "--log") {
            o.log = v;
        } else if (a == "--state") {
            using S = kvremu::FaultModes::State;
            if (v == "ready") f.state = S::Ready;
            else if (v == "silent") f.state = S::Silent;
            else if (v == "busy") f.state = S::Busy;
            else if (v == "d5") f.state = S::D5;
            else ok = false;
        } else if (a == "--answer-on-poll") {
            ok = ParseInt(v, 1, 1000, f.answerFromPoll);
        } else if (a == "--stray") {
            ok = ParseInt(v, 0, 255, f.strayByte);
        } else if (a == "--poll-prefix") {
            ok = ParseInt(v, 0, 255, f.pollPrefix);
        } else if (a == "--cut-after") {
            ok = ParseInt(v, 0, 1000, f.cutAfter);
            // A cut length with no count yet means one reply; a count already given by --cut-times
            // stays.
            if (ok && f.cutReplies == 0)
                f.cutReplies = 1;
        } else if (a == "--cut-times") {
            // The comma expression stores -1 for "always" and yields true, so ok is set in both
            // branches.
            ok = v == "always" ? (f.cutReplies = -1, true) : ParseInt(v, 0, 1000000, f.cutReplies);
        } else if (a == "--cut-from") {
            ok = ParseInt(v, 1, 1000000, f.cutRead);
        } else if (a == "--chunk") {
            ok = ParseInt(v, 1, 4096, f.chunkBytes);
        } else if (a == "--gap") {
            ok = ParseGap(v, f);
        } else if (a == "--noise") {
            ok = ParseInt(v, 0, 1000, f.noiseBytes);
        } else if (a == "--reply-delay") {
            ok = ParseInt(v, 0, 600000, f.replyDelayMs);
        } else if (a == "--delayed") {
            ok = ParseInt(v, 0, 1000000, f.delayedReplies);
        } else if (a == "--byte-delay") {
            ok = ParseInt(v, 0, 10000000, f.byteDelayMicros);
        } else if (a == "--hang-up-after") {
            ok = ParseInt(v, 0, 1000, f.hangUpAfter);
        } else if (a == "--late-tail") {
            ok = ParseLateTail(v, f);
        } else {
            return Fail("unknown option " + a + "\n" + kUsage);
        }
        // Loaders explain themselves in err; the number parsers do not, so "--chunk 0" gets the
        // general text.
        if (!ok)
            return Fail(err.empty() ? "bad value for " + a + ": " + v : err);
    }
    emu.SetFaults(f);
    return true;
}

} // namespace

// Exit codes: 2 for a bad command line, 1 when starting or publishing the path fails, 0 after a
// normal end.
int main(int argc, char** argv)
{
    kvremu::MeterEmulator emu;
    Options o;
    if (!Configure(argc, argv, emu, o))
        return 2;
    std::string err;
    if (!emu.Start(&err))
        return Fail(err), 1;
    // Asked for after Start has succeeded, since the path is then published to other programs.
    const std::string path = emu.PtyPath();
    if (!o.link.empty()) {
        // symlink refuses a name that exists, so a link left by an earlier run goes first. The
        // result is ignored because usually there is nothing to remove.
        unlink(o.link.c_str());
        if (symlink(path.c_str(), o.link.c_str()) != 0)
            return Fail("cannot link " + o.link + " to " + path), 1;
    }
    if (o.pathFile.empty()) {
        // endl flushes, so a script reading through a pipe gets the path at once and not when the
        // program ends.
        std::cout << path << std::endl;
    } else {
        const std::string tmp = o.pathFile + ".tmp";
        // The temporary stream closes at the end of this statement, which puts the text in the
        // file before the rename. A program waiting for the path file therefore finds it complete.
        std::ofstream(tmp) << path << "\n";
        if (std::rename(tmp.c_str(), o.pathFile.c_str()) != 0)
            return Fail("cannot write " + o.pathFile), 1;
    }
    std::signal(SIGINT, [](int) { quit = true; });
    std::signal(SIGTERM, [](int) { quit = true; });
    std::ofstream logFile;
    // Appending keeps the requests logged by earlier runs.
    if (!o.log.empty())
        logFile.open(o.log, std::ios::app);
    std::ostream& log = o.log.empty() ? std::cerr : logFile;
    std::size_t shown = 0;
    while (!quit && emu.Running()) {
        // shown counts the requests already logged, so the wait asks for one more; the limit of
        // 200 lets the loop look at quit again when the line is idle.
        emu.WaitForRequests(shown + 1, 200);
        const auto all = emu.Requests();
        // Requests are indexed from the start of the run, and several that came in together are
        // logged in one pass.
        for (; shown < all.size(); ++shown)
            log << Describe(all[shown]) << std::endl;
    }
    if (emu.HungUp())
        log << "line hung up" << std::endl;
    emu.Stop();
    // The pty goes away with the emulator, so the link would point at nothing; the path file is
    // left in place.
    if (!o.link.empty())
        unlink(o.link.c_str());
    return 0;
}
