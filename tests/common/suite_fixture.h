#pragma once
// A temporary suite folder: Comun/ with the files a test writes, and the shared
// paths of the program pointing into it.
#include <filesystem>
#include <string>

#include "common/programa.h"
#include "tests/support/test_support.h"

namespace kvrtest {

class SuiteTemporal {
public:
    // With comun, Comun/ gets the shipped language and web-address files.
    explicit SuiteTemporal(bool comun = true);

    std::filesystem::path Raiz() const { return dir_.path(); }
    std::filesystem::path Comun() const { return dir_.path() / "Comun"; }
    std::string Carpeta() const { return dir_.path().string() + "/"; }
    // Writes a file of Comun/ (UTF-8 text is stored as CP1252 with CR+LF, as shipped).
    void Escribir(const std::string& nombre, const std::string& utf8) const;
    // Copies a shipped file or folder of suite/ into the same place below the
    // root; what lies in suite/root/ goes into the root itself.
    void Copiar_Del_Proyecto(const std::string& relativo) const;
    std::string Leer(const std::string& nombre) const;
    // The section of an ini file of Comun/ as text, "" when absent (CP1252 as stored).
    std::string Seccion(const std::string& nombre, const std::string& seccion) const;

private:
    TempDir dir_;
};

// A small Windows bitmap, its pixels all of one byte value: 24 bits with the
// header of the given size (12, 40, 52, 56, 108, 124), or 32 bits with colour
// masks (inside a header of 52 bytes or more, after one of 40).
std::string Bitmap(int ancho, int alto, char relleno, int cabecera = 40, int bits = 24);

} // namespace kvrtest
