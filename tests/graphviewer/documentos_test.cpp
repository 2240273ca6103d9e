// The rename dialog and the document commands: open, reopen, save, save as and
// the close query's questions.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "graphdata/fichero_graficas.h"
#include "graphviewer/globales.h"
#include "graphviewer/nombre.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "tests/graphviewer/trazeo_fixture.h"

using namespace tztest;
using Lineas = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Takes the first node with this text in the order GetNext walks the tree, so a graph whose name
// equals that of an earlier node cannot be reached this way. The indentation Arbol prints is no
// part of the text: it is "a1" here, not "  a1". When nothing matches, the failure is recorded,
// the old selection stays and the test goes on.
void Elegir(TMDIChild* h, const std::string& texto)
{
    for (TTreeNode* n = h->ListaGraficas->Items->GetFirstNode(); n; n = n->GetNext())
        if (ToUtf8(n->Text) == texto) {
            h->ListaGraficas->Selected = n;
            return;
        }
    ADD_FAILURE() << "no node " << texto;
}

// Writes a fresh document with the LOGs A and B and frees it at once, since callers need the file
// and not the object. The folder must exist beforehand. A failed write is recorded, but the path
// comes back all the same.
std::string Guardar_AB(const fs::path& ruta)
{
    Cabecera* doc = Documento_AB();
    EXPECT_EQ(Guardar_Fichero_Graficas(*doc, ruta.string()), 1);
    Liberar_Documento(doc);
    return ruta.string();
}

// Renames the selection through the dialog as the user does.
void Renombrar(TMDIChild* h, const std::string& nombre)
{
    vcltest::DialogScript s;
    // The step is queued before the click because the dialog opens and is answered within
    // BotonRenombrarClick; callers look at the tree straight after it.
    s.Form("Renombrar", [&](TForm*) {
        VentanaNombre->EditNombre->Text = nombre.c_str();
        VentanaNombre->BotonAceptarClick(nullptr);
        return mrNone;
    });
    h->BotonRenombrarClick(nullptr);
}

} // namespace

// Each case accepts a bad name, expects its message and then leaves the dialog with Cancel.
// Neither the tree nor Modificado may change on the way.
TEST(Rename, RefusesEmptyAndDuplicateNamesInAnyCase)
{
    Trazeo app;
    TMDIChild* h = app.Mostrar(Documento_AB());
    ASSERT_NE(h, nullptr);
    struct Caso {
        const char* nodo;
        const char* nombre;
        int mensaje;
    };
    // Names are compared without outer blanks and without case: "  A2 " collides with a2. A
    // graph's own name counts as taken too, so a1 to "a1" also gives message 7. LOGs have their
    // own message, 6 for "b" against B, and a name of blanks alone gives 8.
    const Caso casos[] = {{"a1", "  A2 ", 7}, {"a1", "a1", 7}, {"A", "b", 6}, {"a1", "   ", 8}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Elegir(h, c.nodo);
        // Cleared for each case, so that the check after the click speaks for this refusal alone.
        h->Modificado = false;
        vcltest::DialogScript s;
        s.Form("Renombrar", [&](TForm* f) {
            VentanaNombre->EditNombre->Text = c.nombre;
            VentanaNombre->BotonAceptarClick(nullptr);
            // The name has just been refused and the dialog is still open, so both flags must
            // still be set. They drop once the dialog is left, which the lines after the click
            // check.
            EXPECT_TRUE(Renombrando);
            EXPECT_TRUE(h->Ocupada);
            f->Close();
            return mrCancel;
        });
        // This message comes up inside the form's handler, while BotonAceptarClick runs, hence its
        // place after the form in the script.
        s.MessageContaining(Mensaje(c.mensaje), IDOK);
        h->BotonRenombrarClick(nullptr);
        EXPECT_FALSE(Renombrando);
        EXPECT_FALSE(h->Ocupada);
        EXPECT_FALSE(h->Modificado);
    }
    // One look after the loop is enough, as a name let through by any of the four cases would
    // still show here.
    EXPECT_EQ(Arbol(h->ListaGraficas), (Lineas{"A", "  a1", "  a2", "B", "  b1"}));
}

TEST(Rename, RenamesResortsAndSelectsTheNewName)
{
    Trazeo app;
    TMDIChild* h = app.Mostrar(Documento_AB());
    ASSERT_NE(h, nullptr);
    // A graph may take the name of a graph of another LOG; leading blanks stay
    // (and sort first, names compare as bytes).
    Elegir(h, "a1");
    Renombrar(h, " b1");
    // Arbol puts two blanks before a graph, so " b1" with its own leading blank shows three. It
    // sorts before a2 because a blank is a smaller byte than a letter.
    EXPECT_EQ(Arbol(h->ListaGraficas), (Lineas{"A", "   b1", "  a2", "B", "  b1"}));
    EXPECT_EQ(ToUtf8(h->ListaGraficas->Selected->Text), " b1");
    EXPECT_TRUE(h->Modificado);
    // The first LOG renamed after the others moves to the end, keeping its old name.
    Elegir(h, "A");
    Renombrar(h, "Z");
    // The graphs travel with their LOG and keep their order under it.
    EXPECT_EQ(Arbol(h->ListaGraficas), (Lineas{"B", "  b1", "Z", "   b1", "  a2"}));
    EXPECT_EQ(h->ListaGraficas->Selected->Text, AnsiString("Z"));
    EXPECT_EQ(SeleccionarLOG(h->Documento, "Z")->Reservado, AnsiString("A"));
    // A graph renamed to the name of a LOG earlier in the tree: the graph stays selected.
    Elegir(h, "a2");
    Renombrar(h, "B");
    // The text "B" would fit both the LOG and the graph, so the level and the parent tell them
    // apart: level 1 under Z is the graph.
    EXPECT_EQ(h->ListaGraficas->Selected->Level, 1);
    EXPECT_EQ(h->ListaGraficas->Selected->Parent()->Text, AnsiString("Z"));
    // Pasted forbidden and control characters are dropped.
    Renombrar(h, "x/y\tz?");
    // Of "x/y\tz?" the slash, the tab and the question mark go, which leaves "xyz". The rename
    // still acts on the graph selected above.
    EXPECT_EQ(h->ListaGraficas->Selected->Text, AnsiString("xyz"));
}

// The handler gets the key by reference and swallows it by setting it to 0; a key it accepts comes
// back unchanged.
TEST(Rename, KeyFilter)
{
    Trazeo app;
    TVentanaNombre* v = VentanaNombre;
    v->EditNombre->Text = "abc";
    // 0xBF is the inverted question mark in code page 1252. Each character is copied to k because
    // the handler may overwrite it.
    for (char c : std::string("?\xBF/\\'*[]:;")) {
        char k = c;
        v->EditNombreKeyPress(v->EditNombre, k);
        EXPECT_EQ(k, 0) << c;
    }
    char k = 'x';
    v->EditNombreKeyPress(v->EditNombre, k);
    EXPECT_EQ(k, 'x');
    // With 25 characters in the box a further letter is swallowed, but backspace must still pass,
    // or a full name could not be shortened. k is set anew before each call, as the refused key
    // left 0 in it.
    v->EditNombre->Text = AnsiString(std::string(25, 'n').c_str());
    k = 'x';
    v->EditNombreKeyPress(v->EditNombre, k);
    EXPECT_EQ(k, 0);
    k = '\b';
    v->EditNombreKeyPress(v->EditNombre, k);
    EXPECT_EQ(k, '\b');
}

TEST(Documents, OpeningMissingAndForeignFiles)
{
    Trazeo app;
    {
        vcltest::DialogScript s;
        s.MessageContaining(Mensaje(22), IDOK);
        EXPECT_EQ(app.Abrir((app.dir / "no.ggr").string()), nullptr);
    }
    kvrtest::WriteFile(app.dir / "texto.ggr", "no es un fichero\n");
    {
        vcltest::DialogScript s;
        // A file that exists but is no graph file gets its own message, 23, where the missing one
        // above got 22. In both cases Abrir returns null.
        s.Message(Mensaje(23), Titulos_Mensajes[Titulo_Aviso], IDOK);
        EXPECT_EQ(app.Abrir((app.dir / "texto.ggr").string()), nullptr);
    }
    // Neither failed attempt may leave an empty window behind.
    EXPECT_EQ(app.principal->MDIChildCount, 0);
    // The folder is remembered even so.
    EXPECT_EQ(ToUtf8(Ruta_Abrir_Graficas), app.dir.path().string());
}

TEST(Documents, ReopeningAFileAsksAndDropsTheOldWindowsChanges)
{
    Trazeo app;
    // Guardar_AB does not create folders, so this one has to be there first.
    fs::create_directories(app.dir / "nuevas");
    const std::string ruta = Guardar_AB(app.dir / "nuevas" / "ab.ggr");
    TMDIChild* viejo = app.Abrir(ruta);
    ASSERT_NE(viejo, nullptr);
    EXPECT_EQ(ToUtf8(viejo->Caption), ruta);
    // Marks the open window as changed, so that the flag can later tell the old window from a
    // freshly read one.
    viejo->Modificado = true;
    {
        // No keeps the open window untouched.
        vcltest::DialogScript s;
        s.Message(Mensaje(3) + FromUtf8(ruta) + "' ?", Titulos_Mensajes[Titulo_Confirmacion], IDNO);
        EXPECT_EQ(app.Abrir(ruta), nullptr);
    }
    EXPECT_EQ(app.principal->MDIChildCount, 1);
    EXPECT_TRUE(viejo->Modificado);
    {
        // Yes: the old window closes without asking; the path with "\n" is shown as it is.
        vcltest::DialogScript s;
        s.Message(Mensaje(3) + FromUtf8(ruta) + "' ?", Titulos_Mensajes[Titulo_Confirmacion], IDYES);
        app.Abrir(ruta);
    }
    // The windows are counted after the pending events have run, so that the old one is gone by
    // then. From here on viejo must not be used; the test goes through Hija(0) instead.
    app.Procesar();
    ASSERT_EQ(app.principal->MDIChildCount, 1);
    // The flag was set on the old window, so finding it clear shows that the file was read again
    // and the change dropped.
    EXPECT_FALSE(app.principal->Hija(0)->Modificado);
    EXPECT_EQ(app.principal->Hija(0)->NombreFichero, ruta);
    EXPECT_FALSE(Preguntando_Reabrir);
}

TEST(Documents, SaveAsLoopAndSave)
{
    Trazeo app;
    const std::string propio = Guardar_AB(app.dir / "propio.ggr");
    const std::string otro = Guardar_AB(app.dir / "otro.ggr");
    TMDIChild* h = app.Abrir(propio);
    ASSERT_NE(h, nullptr);
    // Keeps otro.ggr open in a second window, which the refused save further down depends on.
    ASSERT_NE(app.Abrir(otro), nullptr);
    // otro.ggr was opened last, so h is shown and focused again before the commands run on it.
    h->Show();
    h->SetFocus();
    app.Procesar();
    {
        // Onto its own file: no question; the file is rewritten.
        fs::remove(propio);
        vcltest::DialogScript s;
        s.SaveFile(propio);
        app.principal->FileSaveAs1Execute(nullptr, h);
        // The file was removed before the command, so its presence proves a real write.
        EXPECT_TRUE(fs::exists(propio));
    }
    {
        // Onto a file another window shows: Yes, then Msg25 and the dialog again.
        const auto antes = kvrtest::ReadFile(otro);
        vcltest::DialogScript s;
        s.SaveFile(otro);
        // The steps follow the loop: choose otro.ggr, agree to overwrite, be refused because it is
        // open elsewhere, then get the dialog a second time. Cancelling there ends the loop.
        s.Message(Mensaje(5), Titulos_Mensajes[Titulo_Informacion], IDYES);
        s.Message(Mensaje(25), Titulos_Mensajes[Titulo_Aviso], IDOK);
        s.Cancel(vcl::DialogKind::SaveFile);
        app.principal->FileSaveAs1Execute(nullptr, h);
        EXPECT_EQ(kvrtest::ReadFile(otro), antes);
        // A save as that ends in Cancel must leave the window tied to the file it had.
        EXPECT_EQ(h->NombreFichero, propio);
    }
    // A file that cannot be written: Msg26; the caption stays, the document
    // stays modified and the file, when there is one, as it was.
    const auto antes = kvrtest::ReadFile(propio);
    // Each case carries a function instead of a ready path, so its preparation runs when its turn
    // comes. propio.ggr thus turns read-only after the first case is done.
    const struct { const char* que; std::function<std::string()> prepara; } casos[] = {
        {"its folder is gone", [&] {
             // Creating and removing the folder gives a path whose parent is certain to be absent.
             fs::create_directories(app.dir / "ido");
             fs::remove(app.dir / "ido");
             return (app.dir / "ido" / "x.ggr").string();
         }},
        {"it has become read-only", [&] {
             chmod(propio.c_str(), 0444);
             return propio;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // The name is set behind the window's back, so the caption still shows propio.ggr. After
        // the failed save it must do so still.
        h->NombreFichero = c.prepara();
        vcltest::DialogScript s;
        s.Message(Mensaje(26), Titulos_Mensajes[Titulo_Aviso], IDOK);
        // Set before the save, since a successful one would clear it; it has to survive the
        // failure.
        h->Modificado = true;
        app.principal->FileSave1Execute(nullptr, h);
        EXPECT_EQ(ToUtf8(h->Caption), propio);
        EXPECT_TRUE(h->Modificado);
    }
    EXPECT_EQ(kvrtest::ReadFile(propio), antes);
    // The program may not lift the write protection to get its way. The mask keeps the nine
    // permission bits, and 0444 must be what is left of them.
    EXPECT_EQ(fs::status(propio).permissions() & fs::perms::all, fs::perms(0444));
}

TEST(Documents, ADownloadedDocumentIsSavedUnderAName)
{
    Trazeo app;
    TMDIChild* h = app.Mostrar(Documento_AB());
    ASSERT_NE(h, nullptr);
    const std::string ruta = (app.dir / "descarga.ggr").string();
    {
        vcltest::DialogScript s;
        s.SaveFile(ruta);
        // The document has no file yet, so plain Save has to ask for a name as Save as does.
        app.principal->FileSave1Execute(nullptr, h);
    }
    EXPECT_FALSE(h->DeDescarga);
    EXPECT_EQ(ToUtf8(h->Caption), ruta);
    EXPECT_EQ(ToUtf8(Ruta_Guardar_Graficas), app.dir.path().string());
    // Reads the file back to show that the whole document arrived, both LOGs included. The
    // document read is the caller's to free.
    Lectura_Graficas l = Leer_Fichero_Graficas(ruta);
    EXPECT_EQ(l.Resultado, 1);
    EXPECT_EQ(l.NumeroLOGs, 2);
    Liberar_Documento(l.Documento);
    // Later saves write without a dialog.
    fs::remove(ruta);
    app.principal->FileSave1Execute(nullptr, h);
    EXPECT_TRUE(fs::exists(ruta));
}

TEST(Documents, SaveAsOfADocumentWithoutLOGsWritesNothing)
{
    Trazeo app;
    // A header with no LOG in it is the smallest document there is; the window takes it and the
    // test does not free it.
    TMDIChild* h = app.Mostrar(new Cabecera);
    ASSERT_NE(h, nullptr);
    const std::string nuevo = (app.dir / "vacio.ggr").string();
    {
        vcltest::DialogScript s;
        s.SaveFile(nuevo);
        // The command reports success although nothing reaches the disk, and the caption and flags
        // below follow that.
        EXPECT_TRUE(app.principal->FileSaveAs1Execute(nullptr, h));
    }
    EXPECT_FALSE(fs::exists(nuevo)) << "no file, not even an empty one";
    EXPECT_EQ(ToUtf8(h->Caption), nuevo) << "the save as is complete all the same";
    EXPECT_FALSE(h->DeDescarga);
    EXPECT_FALSE(h->Modificado);
    // Onto a file that exists: the overwrite question, then the file is left as it was.
    const std::string existente = Guardar_AB(app.dir / "existente.ggr");
    // The old bytes are kept for comparison, as the Yes to overwriting must not empty the file.
    const auto antes = kvrtest::ReadFile(existente);
    {
        vcltest::DialogScript s;
        s.SaveFile(existente);
        s.Message(Mensaje(5), Titulos_Mensajes[Titulo_Informacion], IDYES);
        EXPECT_TRUE(app.principal->FileSaveAs1Execute(nullptr, h));
    }
    EXPECT_EQ(kvrtest::ReadFile(existente), antes);
    EXPECT_EQ(ToUtf8(h->Caption), existente);
}

TEST(Documents, CloseQueryAsksWhatTheDocumentNeeds)
{
    Trazeo app;
    // Busy: the window stays, without a word.
    TMDIChild* h = app.Mostrar(Documento_AB());
    ASSERT_NE(h, nullptr);
    h->Ocupada = true;
    h->Close();
    app.Procesar();
    EXPECT_EQ(app.principal->MDIChildCount, 1);
    // Has to be cleared, or the next Close would be dropped without a question as well.
    h->Ocupada = false;
    {
        // A downloaded document always asks Msg10, even unchanged; Cancel keeps it.
        vcltest::DialogScript s;
        s.Message(Mensaje(10), Titulos_Mensajes[Titulo_Informacion], IDCANCEL);
        // With the flag off, the question can come only from the document being a download.
        h->Modificado = false;
        h->Close();
        app.Procesar();
        EXPECT_EQ(app.principal->MDIChildCount, 1);
    }
    {
        vcltest::DialogScript s;
        s.Message(Mensaje(10), Titulos_Mensajes[Titulo_Informacion], IDNO);
        // The same window again: No discards the document and the window goes, so h must not be
        // used after this.
        h->Close();
        app.Procesar();
        EXPECT_EQ(app.principal->MDIChildCount, 0);
    }
    // A changed file document whose file is gone still asks; Yes goes to save as,
    // and a cancelled save keeps the window.
    const std::string ruta = Guardar_AB(app.dir / "borrado.ggr");
    TMDIChild* f = app.Abrir(ruta);
    ASSERT_NE(f, nullptr);
    // A document from a file is asked about for its changes, with message 9 in place of 10.
    f->Modificado = true;
    fs::remove(ruta);
    {
        vcltest::DialogScript s;
        s.Message(Mensaje(9), Titulos_Mensajes[Titulo_Informacion], IDYES);
        s.Cancel(vcl::DialogKind::SaveFile);
        f->Close();
        app.Procesar();
        EXPECT_EQ(app.principal->MDIChildCount, 1);
    }
    {
        vcltest::DialogScript s;
        // The answer No after the cancelled save shows that the window could still be closed
        // normally.
        s.Message(Mensaje(9), Titulos_Mensajes[Titulo_Informacion], IDNO);
        f->Close();
        app.Procesar();
    }
    EXPECT_EQ(app.principal->MDIChildCount, 0);
    // A changed file document: Yes writes it to its own file.
    Guardar_AB(ruta);
    f = app.Abrir(ruta);
    ASSERT_NE(f, nullptr);
    Elegir(f, "B");
    // Modificado is not set by hand here: the question below comes up because the edit of B's
    // description itself counts as a change.
    f->MemoDescripcion->Text = "nueva";
    {
        vcltest::DialogScript s;
        s.Message(Mensaje(9), Titulos_Mensajes[Titulo_Informacion], IDYES);
        f->Close();
        app.Procesar();
    }
    Lectura_Graficas l = Leer_Fichero_Graficas(ruta);
    ASSERT_EQ(l.Resultado, 1);
    // Read from the disk and not from the window, so it proves that Yes saved the text before
    // closing.
    EXPECT_EQ(SeleccionarLOG(l.Documento, "B")->Descripcion[0], AnsiString("nueva"));
    Liberar_Documento(l.Documento);
}

TEST(Documents, DeletingTheLastGraphAsksToRemoveTheWholeDocument)
{
    Trazeo app;
    auto* doc = new Cabecera;
    // With a single graph in a single LOG, deleting either one would empty the document, which
    // leads to the second question.
    Agregar_LOG(*doc, "Solo", {Nueva_Grafica("g")});
    const std::string ruta = (app.dir / "solo.ggr").string();
    ASSERT_EQ(Guardar_Fichero_Graficas(*doc, ruta), 1);
    Liberar_Documento(doc);
    TMDIChild* h = app.Abrir(ruta);
    ASSERT_NE(h, nullptr);
    h->Modificado = false;
    {
        vcltest::DialogScript s;
        s.MessageContaining("'g'?", IDYES);
        // Two questions in a row: the first names the graph, the second is about the whole
        // document. No to the second keeps the graph in the tree and the file on disk.
        s.Message(Mensaje(19), Titulos_Mensajes[Titulo_Aviso], IDNO);
        Elegir(h, "g");
        h->BotonEliminarClick(nullptr);
    }
    EXPECT_EQ(Arbol(h->ListaGraficas), (Lineas{"Solo", "  g"}));
    // The flag was cleared before the click, so it is this attempt that sets it, although the tree
    // is as before.
    EXPECT_TRUE(h->Modificado);
    EXPECT_TRUE(fs::exists(ruta));
    {
        vcltest::DialogScript s;
        s.MessageContaining("'Solo'?", IDYES);
        // Deleting the only LOG takes the same path. Yes removes the file from the disk and closes
        // the window without a question about saving.
        s.Message(Mensaje(19), Titulos_Mensajes[Titulo_Aviso], IDYES);
        Elegir(h, "Solo");
        h->BotonEliminarClick(nullptr);
        app.Procesar();
    }
    EXPECT_FALSE(fs::exists(ruta));
    EXPECT_EQ(app.principal->MDIChildCount, 0);
    EXPECT_FALSE(Eliminando);
}
