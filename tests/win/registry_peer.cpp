// A second program for the two-process tests of platform/win.
//   registry_peer cwd FILE [ARG...]         writes its working folder and arguments, one a line
//   registry_peer claim TITLE LOG [SLOWMS]  claims TITLE, says "won" or "lost"; logs each
//                                           message as "code=<n> bytes=<hex>" (after SLOWMS)
//                                           and each restore request as "restore"; code 999 ends it
//   registry_peer stalled TITLE             claims TITLE, says "won", never runs its event loop
//   registry_peer send TITLE CODE HEX MS    exits 0 when the message was acknowledged, else 1
//   registry_peer static TITLE              claims TITLE into a static object, says "won" and
//                                           returns from main: the claim ends in static destruction
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/win/window_registry.h"

namespace {

int WriteCwd(int argc, char** argv)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return 2;
    std::ofstream out(argv[2], std::ios::binary);
    out << cwd << "\n";
    for (int i = 3; i < argc; ++i)
        out << argv[i] << "\n";
    return out ? 0 : 2;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string FromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

void Say(const char* word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

int Claim(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto reg = WindowRegistration::Claim(argv[2]);
    if (!reg) {
        Say("lost");
        return 3;
    }
    const std::string log = argv[3];
    const int slowMs = argc > 4 ? std::atoi(argv[4]) : 0;
    reg->OnMessage([&](const CopyData& m) {
        std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
        std::ofstream(log, std::ios::app) << "code=" << m.Code << " bytes=" << Hex(m.Bytes) << "\n";
        if (m.Code == 999)
            QCoreApplication::quit();
    });
    reg->OnRestore([&] { std::ofstream(log, std::ios::app) << "restore\n"; });
    Say("won");
    return app.exec();
}

int Stalled(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto reg = WindowRegistration::Claim(argv[2]);
    Say(reg ? "won" : "lost");
    for (;;)
        pause();
}

// Made before the registry's own table, so it is destroyed after it.
std::unique_ptr<WindowRegistration> staticClaim;

int Static(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    staticClaim = WindowRegistration::Claim(argv[2]);
    Say(staticClaim ? "won" : "lost");
    return staticClaim ? 0 : 3;
}

int Send(char** argv)
{
    return SendCopyData(argv[2], std::uint32_t(std::stoul(argv[3])), FromHex(argv[4]), std::atoi(argv[5])) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "cwd" && argc >= 3)
        return WriteCwd(argc, argv);
    if (mode == "claim" && argc >= 4)
        return Claim(argc, argv);
    if (mode == "stalled" && argc >= 3)
        return Stalled(argc, argv);
    if (mode == "static" && argc >= 3)
        return Static(argc, argv);
    if (mode == "send" && argc >= 6)
        return Send(argv);
    std::fprintf(stderr, "registry_peer: unknown mode\n");
    return 64;
}
