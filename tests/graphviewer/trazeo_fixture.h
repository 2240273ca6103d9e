#pragma once
// Trazeo in a temporary suite folder: the settings and language files, the main
// window and the dialogs it uses, made and freed around each test; small graph
// documents to show.
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "graphdata/documento.h"
#include "graphviewer/childwin.h"
#include "graphviewer/main_form.h"
#include "tests/support/test_support.h"

inline void PrintTo(const AnsiString& s, std::ostream* os) { *os << '"' << s.str() << '"'; }

namespace tztest {

constexpr const char* Configuracion_Normal =
    "[VARIOS]\r\nPuerto=COM1\r\nPrimeraVezTZ=NO\r\nRecordar_Conexion=NO\r\n"
    "[RUTAS]\r\nRuta_Abrir_Graficas=/abrir\r\nRuta_Guardar_Graficas=/guardar\r\n";

struct Opciones {
    std::string configuracion = Configuracion_Normal;
    bool idioma = true;       // the shipped idioma.ini beside the program
    std::string idiomaComun;  // the suite's language file
};

class Trazeo {
public:
    explicit Trazeo(const Opciones& o = {});
    ~Trazeo();
    Trazeo(const Trazeo&) = delete;
    Trazeo& operator=(const Trazeo&) = delete;

    static void Procesar();
    std::string Configuracion() const;
    std::string Carpeta_Programa() const { return (dir / "KVR_TZ").string() + "/"; }
    // Opens a graph file as the open command does; the new window, or null.
    TMDIChild* Abrir(const std::string& ruta);
    // A document of its own shown in a new window, as a download would give it.
    TMDIChild* Mostrar(Cabecera* documento);

    kvrtest::TempDir dir;
    TMainForm* principal = nullptr;
};

// A graph of the given kind and measurement, with a flat trace at `muestra`.
Grafica* Nueva_Grafica(const std::string& nombre, std::uint8_t tipo = 1, std::uint8_t medida = 1,
                       std::uint8_t muestra = 100);
LOG* Agregar_LOG(Cabecera& doc, const std::string& nombre, std::initializer_list<Grafica*> graficas);
// LOG A with graphs a1 and a2, LOG B with graph b1.
Cabecera* Documento_AB();
// The tree as "LOG" and "  graph" lines (UTF-8).
std::vector<std::string> Arbol(TTreeView* arbol);
// The text expected for a message slot of the shipped language file.
AnsiString Mensaje(int slot);

} // namespace tztest
