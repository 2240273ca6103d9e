/*
 * Builds a throwaway Certavo installation on disk, starts the program in it and gives the tests a
 * way to drive and read its windows. The constructor lays out folders, pictures and settings
 * first, since start-up and the windows depend on them, then creates the main window and the two
 * dialogs and publishes them through the program's global pointers. Nuevo answers the report
 * dialog from a script and hands back the new measurement window. The remaining functions turn
 * lists and trees into plain values that tests can compare.
 */
#include "tests/ictwizard/certavo_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "tables/tablas_referencia.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"

namespace certavotest {

Certavo::Certavo(const std::string& configuracion)
{
    // Window titles and port locks of these tests stay theirs, whatever else runs.
    static kvrtest::TempDir runtime;
    // The folder is static, so it outlives each fixture and is shared by those in one process; the
    // 1 replaces a value already in the environment.
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    std::filesystem::create_directories(dir / "Comun");
    std::filesystem::create_directories(dir / "KVR_CRTV" / "Samples");
    // The shipped pictures, so that the windows look as installed.
    std::filesystem::copy(std::string(KVR_SOURCE_DIR) + "/suite/KVR_CRTV/Imagenes", dir / "KVR_CRTV" / "Imagenes",
                          std::filesystem::copy_options::recursive);
    kvrtest::WriteFile(dir / "Comun" / "Configuracion.ini", configuracion);
    kvrtest::WriteFile(dir / "Comun" / "FicheroURL.ini",
                       "[VOLMARK]\r\nESPurl1=https://uno.example/\r\nESPurl2=https://dos.example/\r\n");
    Iniciar_Certavo(Carpeta_Programa());
    // In the program's order: the small windows take pictures from the main window's folder.
    principal = new TVentanaPrincipal(nullptr, Carpeta_Programa());
    VentanaPrincipal = principal;
    VentanaRamales = new TVentanaRamales(nullptr);
    VentanaMacros = new TVentanaMacros(nullptr);
    // The MDI frame must be the application's main form.
    Application->FormCreated(principal);
    principal->Show();
    Procesar();
}

Certavo::~Certavo()
{
    // The main window goes first, then the dialogs. The last Procesar runs deferred frees while
    // the temporary folder still exists, because members are destroyed after this body.
    delete principal;
    delete VentanaMacros;
    VentanaMacros = nullptr;
    delete VentanaRamales;
    VentanaRamales = nullptr;
    Procesar();
}

void Certavo::Procesar()
{
    Application->ProcessMessages();
}

std::string Certavo::Configuracion() const
{
    return kvrtest::ReadFile(dir / "Comun" / "Configuracion.ini");
}

TVentanaMedidas* Certavo::Nuevo(int tipo, int ramales, bool satelite)
{
    vcltest::DialogScript script;
    script.Form("Características del informe", [&](TForm*) {
        VentanaRamales->ComboBox2->ItemIndex = tipo;
        // Assigning ItemIndex from code raises no change event in the VCL, so the handler is
        // called by hand.
        VentanaRamales->ComboBox2Change(nullptr);
        // The list starts at one branch: ramales 1 is index 0.
        VentanaRamales->ComboBox1->ItemIndex = ramales - 1;
        // For other types satelite is ignored.
        if (tipo == 0) {
            VentanaRamales->RadioButton1->Checked = satelite;
            VentanaRamales->RadioButton2->Checked = !satelite;
        }
        return mrOk;
    });
    const int antes = principal->MDIChildCount;
    principal->ToolButton1Click(nullptr);
    Procesar();
    // Without exactly one more child window the result is null, which callers must check before
    // use.
    if (principal->MDIChildCount != antes + 1)
        return nullptr;
    return VentanaMedidas;
}

std::vector<std::string> Filas(TListView* lista)
{
    std::vector<std::string> filas;
    for (int i = 0; i < lista->Items->Count; ++i) {
        TListItem* it = lista->Items->Item(i);
        // The caption is the first field and the subitems follow, joined in the program's code
        // page and converted to UTF-8 once at the end.
        AnsiString fila = it->Caption;
        for (int k = 0; k < it->SubItems->Count(); ++k)
            fila += "|" + it->SubItems->Get(k);
        filas.push_back(ToUtf8(fila));
    }
    return filas;
}

std::vector<std::string> Columnas(TListView* lista)
{
    std::vector<std::string> c;
    for (int i = 0; i < lista->Columns->Count; ++i)
        c.push_back(ToUtf8(lista->Columns->Items(i)->Caption));
    return c;
}

std::vector<int> Anchos(TListView* lista)
{
    std::vector<int> c;
    for (int i = 0; i < lista->Columns->Count; ++i)
        c.push_back(lista->Columns->Items(i)->Width);
    return c;
}

std::vector<std::string> Arbol(TTreeView* arbol)
{
    std::vector<std::string> lineas;
    for (int i = 0; i < arbol->Items->Count; ++i) {
        // Items runs over all nodes in display order, children included, so the index here is the
        // absolute node index the tests select by.
        TTreeNode* n = arbol->Items->Item(i);
        lineas.push_back((n->Level == 0 ? "" : "  ") + ToUtf8(n->Text));
    }
    return lineas;
}

} // namespace certavotest
