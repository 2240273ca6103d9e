#pragma once
// Looks at a window as the user sees it: every visible label, button, radio
// button, check box, group box, combo item, menu item, column header and tab
// must show a text. Each window is grabbed to a PNG for a person to look at.
// Language keys read empty or missing are kept, so a failure names them.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/vcl/inifile.h"

class TForm;
class QWidget;

namespace installedtest {

// A copy of the installed suite in a temporary folder: the tests change its
// settings file and must not meet each other there.
class SuiteInstalada {
public:
    SuiteInstalada();
    ~SuiteInstalada();
    SuiteInstalada(const SuiteInstalada&) = delete;
    SuiteInstalada& operator=(const SuiteInstalada&) = delete;
    // The suite folder, ending in '/'.
    std::string Carpeta() const { return raiz_.string() + "/"; }
    std::filesystem::path Raiz() const { return raiz_; }
    static std::filesystem::path Instalada();

private:
    std::filesystem::path raiz_;
};

class Revisor {
public:
    explicit Revisor(std::string programa);
    ~Revisor();
    Revisor(const Revisor&) = delete;
    Revisor& operator=(const Revisor&) = delete;

    // Checks the form as it is shown now and grabs it as <programa>_<nombre>.png.
    // A form that is hidden is shown for the look and hidden again. A failure
    // lists the language keys of `secciones` (of all, when none is given) that
    // were read empty or missing.
    void Revisar(TForm* forma, const std::string& nombre, const std::vector<std::string>& secciones = {});
    // Every text missing in the window, for the failure message; empty when none.
    std::vector<std::string> Huecos(TForm* forma) const;
    // Language keys (file name, section, key) read as empty or missing so far,
    // but for the ones the program reads without ever showing them.
    std::vector<std::string> Claves_Vacias() const;
    int Formas_Revisadas() const { return revisadas_; }

private:
    std::string programa_;
    struct Vacia {
        std::string seccion, texto;
        bool operator<(const Vacia& o) const { return texto < o.texto; }
    };
    std::set<Vacia> vacias_;
    IniReadObserver anterior_;
    int revisadas_ = 0;
};

} // namespace installedtest
