/*
 * Starts Trazeo's main window on a throwaway folder tree and builds small graph documents for the
 * tests to show in it. The constructor writes the settings files, builds the paths and tables from
 * them and then creates the forms, which need all of these; the destructor takes it down again.
 * Paths, tables, busy flags and the downloaded document are globals, so one Trazeo must be gone
 * before the next is made. Documents reach a window either as a file path or through the global
 * Descarga.
 */
#include "tests/graphviewer/trazeo_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/rutas.h"
#include "common/textos.h"
#include "graphdata/descarga.h"
#include "graphviewer/globales.h"
#include "graphviewer/nombre.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "tables/tablas_referencia.h"

namespace tztest {

Trazeo::Trazeo(const Opciones& o)
{
    std::filesystem::create_directories(dir / "Comun");
    std::filesystem::create_directories(dir / "KVR_TZ" / "Samples");
    // The files have to be in place before the window is created below, since it takes its
    // settings and texts from them at start.
    kvrtest::WriteFile(dir / "Comun" / "Configuracion.ini", o.configuracion);
    kvrtest::WriteFile(dir / "Comun" / "FicheroURL.ini",
                       "[VOLMARK]\r\nESPurl1=https://uno.example/\r\nESPurl2=https://dos.example/\r\n"
                       "url1=https://sin.example/\r\n");
    // An empty text means no file at all, not an empty file.
    if (!o.idiomaComun.empty())
        kvrtest::WriteFile(dir / "Comun" / "idiomaComun.ini", o.idiomaComun);
    std::filesystem::create_directory_symlink(std::string(KVR_SOURCE_DIR) + "/suite/KVR_TZ/Imagenes",
                                              dir / "KVR_TZ" / "Imagenes");
    if (o.idioma)
        std::filesystem::copy_file(std::string(KVR_SOURCE_DIR) + "/suite/KVR_TZ/idioma.ini",
                                   dir / "KVR_TZ" / "idioma.ini");
    Construir_Rutas(Programa::Trazeo, Carpeta_Programa());
    Construir_Rutas_Trazeo(Carpeta_Programa());
    Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
    // Globals outlive a test: one that stopped with Descargando still true would otherwise make
    // the next window refuse files and refuse to close.
    for (bool* b : {&Descargando, &Exportando, &Imprimiendo, &Renombrando, &Eliminando, &Preguntando_Reabrir,
                    &Abrir_Pendiente, &Desde_Descarga, &Mostrar_Aviso_Conexion})
        *b = false;
    principal = new TMainForm(nullptr, Carpeta_Programa());
    MainForm = principal;
    Application->FormCreated(principal);
    VentanaNombre = new TVentanaNombre(nullptr);
    principal->Show();
    Procesar();
}

Trazeo::~Trazeo()
{
    delete principal;
    delete VentanaNombre;
    VentanaNombre = nullptr;
    // Freed after the windows are gone, and then set to null so that the next fixture does not
    // free it a second time.
    Liberar_Documento(Descarga);
    Descarga = nullptr;
    Procesar();
    Destruir_Tablas_Referencia();
}

void Trazeo::Procesar()
{
    Application->ProcessMessages();
}

std::string Trazeo::Configuracion() const
{
    return kvrtest::ReadFile(dir / "Comun" / "Configuracion.ini");
}

// Finds the new window by comparing the children before and after, without relying on their order
// or on which is active. Returns null when no window was added.
TMDIChild* Trazeo::Abrir(const std::string& ruta)
{
    std::vector<TForm*> antes;
    for (int i = 0; i < principal->MDIChildCount; ++i)
        antes.push_back(principal->MDIChildren(i));
    principal->AbrirVentana(0, ruta);
    Procesar();
    for (int i = 0; i < principal->MDIChildCount; ++i)
        if (std::find(antes.begin(), antes.end(), principal->MDIChildren(i)) == antes.end())
            return principal->Hija(i);
    return nullptr;
}

// Takes over the document: it replaces Descarga, whose former document is freed, so callers must
// not free it or pass the same one twice. Returns null if the number of windows did not grow.
TMDIChild* Trazeo::Mostrar(Cabecera* documento)
{
    for (LOG* l = documento->PrimerLOG; l; l = l->Siguiente)
        l->Estado = Estado_En_Documento;
    Liberar_Documento(Descarga);
    Descarga = documento;
    const int antes = principal->MDIChildCount;
    principal->AbrirVentana(1, "01/02/2026-10:30");
    Procesar();
    if (principal->MDIChildCount <= antes)
        return nullptr;
    return principal->Hija_Activa();
}

Grafica* Nueva_Grafica(const std::string& nombre, std::uint8_t tipo, std::uint8_t medida, std::uint8_t muestra)
{
    auto* g = new Grafica;
    g->Nombre = nombre.c_str();
    g->Vista = nombre.c_str();
    Captura_Grafica& c = g->Captura;
    c.Tipo = tipo;
    c.Filtro = 1;
    c.Span = 48;
    c.Sintonia = 9425;
    Copiar_Campo_Texto(c.Plan, "-");
    Copiar_Campo_Texto(c.Canal, "-");
    c.NivelReferencia = 80;
    c.TipoMedida = medida;
    // The hex digits read as decimal ones: 10:30 on 01/02/26, the same moment as in Documento_AB
    // and Mostrar.
    c.Minuto = 0x30, c.Hora = 0x10, c.Dia = 0x01, c.Mes = 0x02, c.Anho = 0x26;
    c.Valores[0] = 9425, c.Valores[1] = 0, c.Valores[2] = 600;
    std::memset(c.Traza, muestra, sizeof c.Traza);
    // Just the types with a hold trace get a buffer. It is filled at half the sample, rounded
    // down, so that the two traces can be told apart.
    if (Tiene_Traza_Hold(tipo)) {
        g->TrazaHold = new std::uint8_t[Puntos_Traza];
        std::memset(g->TrazaHold, muestra / 2, Puntos_Traza);
    }
    return g;
}

// Adds a log at the end of the document and chains the graphs to it in the order given. The graphs
// must be new ones: the last one's Siguiente is not reset, so an old link would drag in graphs
// that are not counted.
LOG* Agregar_LOG(Cabecera& doc, const std::string& nombre, std::initializer_list<Grafica*> graficas)
{
    auto* log = new LOG;
    log->Nombre = nombre.c_str();
    log->Reservado = log->Nombre;
    log->Estado = Estado_En_Documento;
    for (AnsiString& d : log->Descripcion)
        d = "\n";
    Grafica** fin = &log->PrimeraGrafica;
    for (Grafica* g : graficas) {
        *fin = g;
        fin = &g->Siguiente;
        ++log->NumeroGraficas;
    }
    // Walks the links and not the logs, so an empty document needs no case of its own: the first
    // log goes into PrimerLOG itself.
    LOG** ultimo = &doc.PrimerLOG;
    while (*ultimo)
        ultimo = &(*ultimo)->Siguiente;
    *ultimo = log;
    return log;
}

// Two graphs in log A and one in log B, with different types and measures. The caller owns the
// result.
Cabecera* Documento_AB()
{
    auto* doc = new Cabecera;
    doc->FechaDescarga = "01/02/2026";
    doc->HoraDescarga = "10:30";
    Agregar_LOG(*doc, "A", {Nueva_Grafica("a1"), Nueva_Grafica("a2", 2, 2)});
    Agregar_LOG(*doc, "B", {Nueva_Grafica("b1", 9, 5)});
    return doc;
}

// The whole tree in display order, one string for each node. Nodes below the top level get two
// spaces whatever their depth.
std::vector<std::string> Arbol(TTreeView* arbol)
{
    std::vector<std::string> v;
    for (TTreeNode* n = arbol->Items->GetFirstNode(); n; n = n->GetNext())
        v.push_back((n->Level == 0 ? "" : "  ") + ToUtf8(n->Text));
    return v;
}

// A message as its box shows it, with the line breaks expanded, for comparing with the text of a
// dialog.
AnsiString Mensaje(int slot)
{
    return Expandir_Saltos(Textos_Mensajes[slot]);
}

} // namespace tztest
