#pragma once
// What the demo tests share: the suite as `cmake --install` lays it out, copied
// into a folder of the test's own, and kvr-emulator as a program, answering
// with the demo building's data logs and graphs.
#include <string>
#include <vector>
#include <sys/types.h>

#include "tests/support/test_support.h"

namespace demotest {

std::string Fuente(const std::string& relativo);

// The installed suite (KVR_DEMO_SUITE) copied whole, with these settings.
class Suite_Instalada {
public:
    explicit Suite_Instalada(const std::string& configuracion);
    // "KVR_CRTV/" or "KVR_TZ/" inside the copy, with the final separator.
    std::string Carpeta(const std::string& programa) const { return (dir / programa).string() + "/"; }
    std::string Configuracion() const;
    kvrtest::TempDir dir;
};

// build/emulator/kvr-emulator with the demo fixtures, unpaced; KVR_COM1 points
// at its pty while it runs.
class Emulador {
public:
    Emulador();
    ~Emulador();
    Emulador(const Emulador&) = delete;
    Emulador& operator=(const Emulador&) = delete;
    bool Listo() const { return !pty.empty(); }
    // The requests it logged so far.
    std::string Registro() const;

    std::string pty;
private:
    kvrtest::TempDir dir;
    pid_t pid = -1;
};

// The file converted by LibreOffice into PDF beside it (`destino` folder); its path or "".
std::string Convertir_PDF(const std::string& fichero, const std::string& destino);
// Page 1 of a PDF as a PNG (prefix.png); false when it failed.
bool Pagina_PNG(const std::string& pdf, const std::string& prefijo);

} // namespace demotest
