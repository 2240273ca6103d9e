#include "common/logo.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/savefile.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Far above any logo a report can hold.
constexpr std::uintmax_t Tamano_Maximo_Logo = 64u << 20;

// Paths and system messages are UTF-8; the message box shows CP1252 text.
AnsiString T(const std::string& utf8) { return FromUtf8(utf8); }

} // namespace

bool Es_Mapa_De_Bits(const std::string& fichero)
{
    std::ifstream in(fichero, std::ios::binary);
    unsigned char h[30] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h))
        return false;
    std::error_code ec;
    const auto tamano = fs::file_size(fichero, ec);
    if (ec || h[0] != 'B' || h[1] != 'M')
        return false;
    const std::uint32_t datos = U32(h + 10), cabecera = U32(h + 14);
    int ancho = 0, alto = 0, bits = 0;
    if (cabecera == 12) {
        ancho = U16(h + 18);
        alto = U16(h + 20);
        bits = U16(h + 24);
    } else if (cabecera == 40 || cabecera == 52 || cabecera == 56 || cabecera == 108 || cabecera == 124) {
        ancho = std::int32_t(U32(h + 18));
        alto = std::int32_t(U32(h + 22));
        bits = U16(h + 28);
    } else {
        return false;
    }
    const bool bitsValidos = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return ancho > 0 && alto != 0 && bitsValidos && datos >= 14 + cabecera && datos < tamano;
}

bool Reemplazar_Logo(const std::string& origen, const std::string& logo, AnsiString& error)
{
    std::error_code ec;
    if (!fs::exists(origen, ec)) {
        error = "No se ha podido copiar " + T(origen) + " a " + T(logo) + ": " + T(std::make_error_code(std::errc::no_such_file_or_directory).message());
        return false;
    }
    // Never a FIFO or a device, which would block or never end.
    if (!fs::is_regular_file(origen, ec) || fs::file_size(origen, ec) > Tamano_Maximo_Logo || ec
        || !Es_Mapa_De_Bits(origen)) {
        error = T(origen) + " no es un mapa de bits válido";
        return false;
    }
    std::ifstream in(origen, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() > Tamano_Maximo_Logo) {
        error = "No se ha podido copiar " + T(origen) + " a " + T(logo);
        return false;
    }
    std::string motivo;
    if (!WriteFileAtomically(logo, bytes, &motivo)) {
        error = "No se ha podido copiar " + T(origen) + " a " + T(logo) + ": " + T(motivo);
        return false;
    }
    return true;
}

bool Borrar_Logo(const std::string& logo, AnsiString& error)
{
    std::error_code ec;
    fs::remove(logo, ec);
    if (ec) {
        error = "No se ha podido borrar " + T(logo) + ": " + T(ec.message());
        return false;
    }
    return true;
}
