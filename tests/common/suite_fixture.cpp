/*
 * Prepares a suite folder on disk and makes the bitmaps that tests put into it. The constructor
 * creates Comun/ before anything is copied there and then redirects the program's paths, so a
 * fixture has to exist before code that uses those paths runs. Text is stored in the shipped
 * encoding and read back as stored, without conversion to UTF-8.
 */
#include "tests/common/suite_fixture.h"

#include <sstream>

#include "common/rutas.h"
#include "platform/vcl/cp1252.h"

namespace kvrtest {

SuiteTemporal::SuiteTemporal(bool comun)
{
    std::filesystem::create_directories(Comun());
    if (comun) {
        Copiar_Del_Proyecto("Comun/idiomaComun.ini");
        Copiar_Del_Proyecto("Comun/FicheroURL.ini");
    }
    Construir_Rutas(Programa::Principal, Carpeta());
}

void SuiteTemporal::Escribir(const std::string& nombre, const std::string& utf8) const
{
    std::string texto;
    // The text is converted whole, since a UTF-8 character may span several bytes, and CR is added
    // afterwards. The input must use bare LF: a CR+LF in it would be stored as CR CR LF.
    for (char c : Utf8ToCp1252(utf8)) {
        if (c == '\n')
            texto += '\r';
        texto += c;
    }
    WriteFile(Comun() / nombre, texto);
}

void SuiteTemporal::Copiar_Del_Proyecto(const std::string& relativo) const
{
    // suite/root/ is the suite folder itself.
    const auto destino = relativo.starts_with("root/") ? Raiz() / relativo.substr(5) : Raiz() / relativo;
    std::filesystem::create_directories(destino.parent_path());
    std::filesystem::copy(std::filesystem::path(KVR_SOURCE_DIR) / "suite" / relativo, destino,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

std::string SuiteTemporal::Leer(const std::string& nombre) const
{
    return ReadFile(Comun() / nombre);
}

std::string SuiteTemporal::Seccion(const std::string& nombre, const std::string& seccion) const
{
    std::istringstream in(Leer(nombre));
    std::string linea, resultado;
    bool dentro = false;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r')
            linea.pop_back();
        // Every line that starts with a bracket decides anew, so the next header ends the section
        // and a repeated one adds to the result. The name must match exactly, case included.
        if (!linea.empty() && linea.front() == '[')
            dentro = linea == "[" + seccion + "]";
        else if (dentro && !linea.empty())
            resultado += linea + "\n";
    }
    return resultado;
}

std::string Bitmap(int ancho, int alto, char relleno, int cabecera, int bits)
{
    // Rows are padded to a multiple of 4 bytes: 2 pixels of 24 bits take 6, and (6 + 3) / 4 * 4
    // gives 8.
    const int fila = (ancho * bits / 8 + 3) / 4 * 4;
    const unsigned datos = unsigned(fila * alto);
    const bool mascaras = bits == 32;
    // After a 40-byte header the three masks take 12 more bytes, so the pixels start at 14 + 40 +
    // 12 = 66; longer headers already count them in their size.
    const unsigned inicio = 14 + unsigned(cabecera) + (mascaras && cabecera == 40 ? 12 : 0);
    std::string b = "BM";
    auto u32 = [&](unsigned v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i) & 0xff); };
    auto u16 = [&](unsigned v) { b += char(v & 0xff); b += char(v >> 8 & 0xff); };
    u32(inicio + datos); u32(0); u32(inicio);
    if (cabecera == 12) {
        u32(12); u16(unsigned(ancho)); u16(unsigned(alto)); u16(1); u16(unsigned(bits));
    } else {
        u32(unsigned(cabecera)); u32(unsigned(ancho)); u32(unsigned(alto)); u16(1); u16(unsigned(bits));
        u32(mascaras ? 3 : 0); u32(datos); u32(2835); u32(2835); u32(0); u32(0);
        if (mascaras) {
            u32(0xFF0000); u32(0xFF00); u32(0xFF);
        }
    }
    // Zeros fill the rest of a header longer than 40 bytes: with 108 bytes and 24 bits, 54 are
    // written so far and the pixels start at 122.
    b.resize(inicio, '\0');
    b += std::string(datos, relleno);
    return b;
}

} // namespace kvrtest
