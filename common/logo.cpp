/*
 * Checks, copies and deletes the bitmap that serves as the report logo. Leer_Fichero_Logo reads
 * the bytes under a size limit, and Bytes_De_Mapa_De_Bits judges them, first from the header and
 * last by a trial load. Leer_Mapa_De_Bits joins both steps and hands over the checked bytes, which
 * Reemplazar_Logo writes out unchanged, while Es_Mapa_De_Bits keeps just the verdict. Nothing is
 * remembered between calls.
 */
#include "common/logo.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/savefile.h"
#include "platform/win/read_file.h"

namespace fs = std::filesystem;

namespace {

// Little-endian, whatever the host: the bytes 36 04 00 00 (hex) give 1078. The top byte is widened
// to unsigned before its shift, because as an int a value of 128 or more would run into the sign
// bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Far above any logo a report can hold.
constexpr std::uintmax_t Tamano_Maximo_Logo = 64u << 20;

// Paths and system messages are UTF-8; the message box shows CP1252 text.
AnsiString T(const std::string& utf8) { return FromUtf8(utf8); }

} // namespace

namespace {

// The header arithmetic comes before the loader, so a picture with absurd sizes is refused before
// anything is decoded.
bool Bytes_De_Mapa_De_Bits(const std::string& bytes)
{
    // Zero-filled, and at most the file's own length is copied in, so a short file is not read
    // past its end.
    unsigned char h[54] = {};
    const std::size_t leidos = std::min(bytes.size(), sizeof h);
    std::copy_n(bytes.begin(), leidos, h);
    const std::uintmax_t tamano = bytes.size();
    // 26 bytes are the 14-byte file header plus the smallest information header, 12 bytes.
    if (leidos < 26 || h[0] != 'B' || h[1] != 'M')
        return false;
    const std::uint32_t datos = U32(h + 10), cabecera = U32(h + 14);
    std::int64_t ancho = 0, alto = 0, colores = 0, bytesColor = 4;
    int planos = 0, bits = 0;
    std::uint32_t compresion = 0;
    // The 12-byte header has unsigned 16-bit sizes, 3-byte palette entries and no fields for
    // coding or colour count, so compresion and colores stay 0.
    if (cabecera == 12) {
        ancho = U16(h + 18);
        alto = U16(h + 20);
        planos = U16(h + 22);
        bits = U16(h + 24);
        bytesColor = 3;
    } else if (cabecera == 40 || cabecera == 52 || cabecera == 56 || cabecera == 108 || cabecera == 124) {
        // The fields below reach byte 49, so the whole 14 + 40 bytes must be present; the longer
        // headers begin with the same 40.
        if (leidos < 54)
            return false;
        ancho = std::int32_t(U32(h + 18));
        // Signed on purpose: a negative height marks a bitmap stored from the top row down.
        alto = std::int32_t(U32(h + 22));
        planos = U16(h + 26);
        bits = U16(h + 28);
        compresion = U32(h + 30);
        colores = U32(h + 46);
    } else {
        return false;
    }
    const bool bitsValidos = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // Uncompressed, run-length coded (8 or 4 bits) or with colour masks (16 or 32 bits).
    const bool compresionValida = compresion == 0 || (compresion == 1 && bits == 8) ||
                                  (compresion == 2 && bits == 4) || (compresion == 3 && (bits == 16 || bits == 32));
    if (ancho <= 0 || alto == 0 || planos != 1 || !bitsValidos || !compresionValida || datos >= tamano)
        return false;
    // A palette of at most 2^bits colours (none given: all of them) before the pixels.
    if (bits <= 8) {
        if (colores > (1 << bits))
            return false;
        // Zero means a full palette: 256 entries at 8 bits. With a 40-byte header the pixels then
        // cannot start before 14 + 40 + 256 * 4 = 1078.
        if (colores == 0)
            colores = 1 << bits;
    } else {
        colores = 0;
    }
    // Colour masks, three of 4 bytes, follow a 40-byte header as a separate block; the longer
    // headers already count them in their own size.
    const std::int64_t mascaras = compresion == 3 && cabecera == 40 ? 12 : 0;
    if (std::int64_t(datos) < 14 + cabecera + mascaras + colores * bytesColor)
        return false;
    // The sizes are held in 64 bits, so neither negating the lowest 32-bit height nor the product
    // below can overflow.
    alto = alto < 0 ? -alto : alto;
    // As large as the picture loader takes: 256 MB of 32-bit pixels.
    if (ancho * alto > (std::int64_t(256) << 20) / 4)
        return false;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 16
    // bytes.
    const std::int64_t fila = (ancho * bits + 31) / 32 * 4;
    // Run-length data has no size that follows from the dimensions, so there the loader alone
    // decides.
    if (compresion != 1 && compresion != 2 && fila * alto > std::int64_t(tamano - datos))
        return false;
    // The last word is the picture loader's: colour masks and run-length codes it refuses.
    TBitmap imagen;
    try {
        imagen.LoadFromMemory(bytes);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

} // namespace

bool Leer_Fichero_Logo(const std::string& fichero, std::string& bytes)
{
    return ReadRegularFile(fichero, Tamano_Maximo_Logo, bytes) == FileRead::Ok;
}

bool Leer_Mapa_De_Bits(const std::string& fichero, std::string& bytes)
{
    if (Leer_Fichero_Logo(fichero, bytes) && Bytes_De_Mapa_De_Bits(bytes))
        return true;
    // The read may have succeeded and the check failed; clearing keeps refused bytes from reaching
    // the caller.
    bytes.clear();
    return false;
}

bool Es_Mapa_De_Bits(const std::string& fichero)
{
    std::string bytes;
    return Leer_Mapa_De_Bits(fichero, bytes);
}

bool Reemplazar_Logo(const std::string& origen, const std::string& logo, AnsiString& error)
{
    std::error_code ec;
    // Tested apart so that a missing file gets its own message instead of being called an invalid
    // bitmap.
    if (!fs::exists(origen, ec)) {
        const std::string motivo = std::make_error_code(std::errc::no_such_file_or_directory).message();
        error = "No se ha podido copiar " + T(origen) + " a " + T(logo) + ": " + T(motivo);
        return false;
    }
    // Read once, so the bytes copied are the bytes checked.
    std::string bytes;
    if (!Leer_Mapa_De_Bits(origen, bytes)) {
        error = T(origen) + " no es un mapa de bits válido";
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
    // A file that was not there leaves ec clear, so ec is tested and not the result of remove.
    if (ec) {
        error = "No se ha podido borrar " + T(logo) + ": " + T(ec.message());
        return false;
    }
    return true;
}
