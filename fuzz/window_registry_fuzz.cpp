// The window registry's receiver on any bytes a local program may send: only an
// exact frame is handled and acknowledged, its code and bytes as sent; anything
// else is dropped without a handler call, and the connection always ends. The
// programs' text extraction (CopyDataText) on every message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/win/window_registry.h"

namespace {

// Destroyed during static destruction, as a program's claim may be.
std::unique_ptr<WindowRegistration> registro;
std::string socket_path;
std::optional<CopyData> recibido;
int restauraciones = 0;

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// What the programs do with a message: its text up to the first zero byte.
void Comprobar_Texto(const CopyData& m)
{
    AnsiString texto;
    const std::size_t cero = m.Bytes.find('\0');
    if (CopyDataText(m, m.Code, m.Bytes.size(), texto) != (cero != std::string::npos))
        std::abort();
    if (cero != std::string::npos && texto.str() != m.Bytes.substr(0, cero))
        std::abort();
    if (CopyDataText(m, m.Code + 1, m.Bytes.size(), texto) || CopyDataText(m, m.Code, m.Bytes.size() + 1, texto))
        std::abort();
}

// Sends the bytes in one or two writes, closes the sending side and runs the
// event loop until the receiver ends the connection; true when it acknowledged.
bool Enviar(const std::uint8_t* data, std::size_t size, std::size_t corte)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, socket_path.c_str(), sizeof a.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        std::abort();
    auto escribir = [fd](const std::uint8_t* p, std::size_t n) {
        while (n > 0) {
            const ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
            if (w <= 0)
                return; // the receiver dropped the connection
            p += w;
            n -= std::size_t(w);
        }
    };
    // The receiver runs on this thread, in this loop (which also ends the
    // connections it dropped: deferred deletes need a running loop).
    QEventLoop bucle;
    bool ack = false;
    escribir(data, corte);
    QTimer::singleShot(0, &bucle, [&] {
        escribir(data + corte, size - corte);
        shutdown(fd, SHUT_WR);
    });
    QSocketNotifier respuesta(fd, QSocketNotifier::Read);
    QObject::connect(&respuesta, &QSocketNotifier::activated, &bucle, [&] {
        char c;
        const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT);
        if (n == 1 && c == 0x06 && !ack)
            ack = true;
        else if (n == 1)
            std::abort(); // anything but one acknowledgement
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            bucle.quit();
    });
    QTimer limite;
    QObject::connect(&limite, &QTimer::timeout, [] { std::abort(); }); // a finished connection kept open
    limite.start(5000);
    bucle.exec();
    close(fd);
    return ack;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    const AnsiString titulo = AnsiString("KVR fuzz ") + AnsiString(std::to_string(getpid()).c_str());
    registro = WindowRegistration::Claim(titulo);
    if (!registro)
        std::abort();
    registro->OnMessage([](const CopyData& m) { recibido = m; });
    registro->OnRestore([] { ++restauraciones; });
    socket_path = WindowRegistryPath(titulo) + ".sock";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t corte = std::min<std::size_t>(data[0], size - 1);
    ++data;
    --size;
    recibido.reset();
    restauraciones = 0;
    const bool ack = Enviar(data, size, corte);

    const bool cabecera = size >= 13 && std::memcmp(data, "KVR\x01", 4) == 0 && (data[4] == 1 || data[4] == 2) &&
                          U32(data + 9) <= kMaxCopyDataBytes;
    const std::size_t longitud = cabecera ? 13 + U32(data + 9) : 0;
    const bool entregado = recibido.has_value() || restauraciones > 0;
    if (ack && !entregado)
        std::abort();
    if (!cabecera || size < longitud) {
        if (entregado || ack)
            std::abort();
    } else if (size == longitud) {
        // An exact frame is always handled; a longer one may be refused.
        if (!ack)
            std::abort();
    }
    if (entregado && (restauraciones + int(recibido.has_value()) != 1 || (data[4] == 2) != (restauraciones == 1)))
        std::abort();
    if (recibido) {
        const std::string bytes(reinterpret_cast<const char*>(data) + 13, longitud - 13);
        if (recibido->Code != U32(data + 5) || recibido->Bytes != bytes)
            std::abort();
        Comprobar_Texto(*recibido);
    }
    Comprobar_Texto(CopyData{size >= 4 ? U32(data) : 0, std::string(reinterpret_cast<const char*>(data), size)});
    return 0;
}
