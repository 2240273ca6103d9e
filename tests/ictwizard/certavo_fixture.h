#pragma once
// Certavo in a temporary suite folder: the settings files, the main window and
// the dialogs it uses, made and freed around each test.
#include <string>
#include <vector>

#include "ictwizard/principal.h"
#include "ictwizard/ramales.h"
#include "ictwizard/unit_medidas.h"
#include "ictwizard/ventana_macros.h"
#include "tests/support/test_support.h"

namespace certavotest {

constexpr const char* Configuracion_Normal = "[VARIOS]\r\nPuerto=COM1\r\nPrimeraVez=NO\r\n[RUTAS]\r\nRuta_Abrir=/tmp\r\n";

class Certavo {
public:
    explicit Certavo(const std::string& configuracion = Configuracion_Normal);
    ~Certavo();
    Certavo(const Certavo&) = delete;
    Certavo& operator=(const Certavo&) = delete;

    // "Nuevo" with these choices in the dialog.
    TVentanaMedidas* Nuevo(int tipo, int ramales, bool satelite);
    // Lets queued work run (deferred frees of closed windows included).
    static void Procesar();
    std::string Configuracion() const;
    std::string Carpeta_Programa() const { return (dir / "KVR_CRTV").string() + "/"; }

    kvrtest::TempDir dir;
    TVentanaPrincipal* principal = nullptr;
};

// The rows of a list view, one "a|b|c" text (UTF-8) per row.
std::vector<std::string> Filas(TListView* lista);
// The column captions (UTF-8) and widths.
std::vector<std::string> Columnas(TListView* lista);
std::vector<int> Anchos(TListView* lista);
// The tree as "LOG" and "  outlet" lines (UTF-8).
std::vector<std::string> Arbol(TTreeView* arbol);

} // namespace certavotest
