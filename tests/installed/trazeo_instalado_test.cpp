// Trazeo as installed: every window a user can reach, built from the installed
// program folder, its language files and Comun/, must show its texts; the
// printed page and the workbook must carry their labels.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include <QWidget>

#include "common/arranque.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "emulator/graph_fixture.h"
#include "emulator/meter_emulator.h"
#include "graphdata/decodificador.h"
#include "graphdata/descarga.h"
#include "graphdata/documento.h"
#include "graphdata/ventana_descarga.h"
#include "graphoutput/dialogos_excel.h"
#include "graphoutput/ventana_excel.h"
#include "graphoutput/ventana_impresion.h"
#include "graphviewer/arranque.h"
#include "graphviewer/aviso.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "graphviewer/nombre.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/inifile.h"
#include "platform/win/sys.h"
#include "tables/tablas_referencia.h"
#include "tests/installed/revisor.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using installedtest::Revisor;
using installedtest::SuiteInstalada;

namespace {

// Trazeo's start-up with the installed folder in place of the running program's.
class TrazeoInstalado {
public:
    // Brings the program up in a fixed order: paths, tables, splash, main form, then the other
    // windows. With a Revisor the splash is checked on the way; a test that passes none just gets
    // the running program.
    explicit TrazeoInstalado(Revisor* r = nullptr)
    {
        // Carpeta() ends in '/', and this path must too, because file names such as "Splash.bmp"
        // are appended to it directly.
        carpeta = suite.Carpeta() + "KVR_TZ/";
        Construir_Rutas(Programa::Trazeo, carpeta);
        Construir_Rutas_Trazeo(carpeta);
        Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
        Preparar_Aplicacion(Titulo_Trazeo, Fichero_Ayuda(Programa::Trazeo, carpeta));
        Splash = Mostrar_Splash(Programa::Trazeo, carpeta + "Splash.bmp", Fichero_Idioma);
        // The look at the splash has to happen here, while it surely stands: the hook set next
        // deletes it.
        if (r)
            r->Revisar(Splash, "splash", {"ABOUT-CAPTION"});
        // The hook works on the global Splash and nulls it, so a second call would delete a null
        // pointer, which does nothing.
        Quitar_Splash = [] {
            delete Splash;
            Splash = nullptr;
        };
        MainForm = new TMainForm(Application, carpeta);
        Application->FormCreated(MainForm);
        Crear_Ventanas_Trazeo();
        MainForm->Show();
        Application->ProcessMessages();
    }
    // The members are destroyed only after this body, so the suite's folder object still exists
    // while the last messages are handled.
    ~TrazeoInstalado()
    {
        if (Quitar_Splash)
            Quitar_Splash();
        // Pending messages run before the reference tables are destroyed, so a late handler still
        // finds them.
        Application->ProcessMessages();
        Destruir_Tablas_Referencia();
    }

    // The sample document, opened as the open command does.
    TMDIChild* Abrir_Muestra()
    {
        const fs::path muestra = suite.Raiz() / "muestra.ggr";
        // copy_file without options throws when the target exists, so this method can be called
        // once per TrazeoInstalado.
        fs::copy_file(fs::path(KVR_SOURCE_DIR) / "tests/fixtures/graphs/muestra.ggr", muestra);
        vcltest::DialogScript script;
        script.OpenFile(muestra.string());
        MainForm->FileOpen1Execute(nullptr);
        Application->ProcessMessages();
        // May be null when opening produced no window; each caller asserts on it before use.
        return MainForm->Hija_Activa();
    }

    // Built before the constructor's body runs, which takes its folder from here.
    SuiteInstalada suite;
    std::string carpeta;
};

// A missing key comes back as "", the same as a key that is present but empty, so callers must
// check for an empty text themselves.
AnsiString Texto_Instalado(const std::string& fichero, const char* seccion, const std::string& clave)
{
    return TIniFile(fichero).ReadString(seccion, clave.c_str(), "");
}

// Runs the command through the shell and returns what it wrote to standard output. The exit status
// is dropped, and a command that cannot be started gives an empty string, so callers judge by the
// text. The shell reads the command as it stands; callers put paths in single quotes.
std::string Ejecutar(const std::string& orden)
{
    std::string salida;
    if (FILE* p = popen(orden.c_str(), "r")) {
        char buf[4096];
        // Appends exactly the n bytes read, so no terminator is needed; the loop ends when fread
        // returns 0.
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            salida.append(buf, n);
        pclose(p);
    }
    return salida;
}

} // namespace

TEST(TrazeoInstalado, EveryWindowShowsItsTexts)
{
    // Declared before the program, so that the language keys read during start-up are counted and
    // the Revisor outlives every window it looks at.
    Revisor r("trazeo");
    TrazeoInstalado tz(&r);
    r.Revisar(MainForm, "principal", {"PRINCIPAL-CAPTION", "PRINCIPAL-MENUS-CAPTION"});

    TMDIChild* h = tz.Abrir_Muestra();
    ASSERT_NE(h, nullptr);
    r.Revisar(h, "grafica_tzeo", {"HIJA-CAPTION", "HIJA-GRAFICA", "VENTANAIMPRESION-TEXTOS"});
    // A graph chosen: the trace, the marker readout and the graph's data.
    ASSERT_GT(h->ListaGraficas->Items->Count, 1);
    // Index 1 is the second item, which is why the count above must be greater than 1.
    h->ListaGraficas->Selected = h->ListaGraficas->Items->Item(1);
    Application->ProcessMessages();
    r.Revisar(h, "grafica", {"HIJA-CAPTION", "HIJA-GRAFICA", "VENTANAIMPRESION-TEXTOS"});

    {
        vcltest::DialogScript script;
        script.Form("", [&](TForm* f) {
            r.Revisar(f, "impresion", {"VENTANAIMPRESION-CAPTION"});
            // In the VCL, setting ItemIndex from code does not fire OnChange, so the handler is
            // called by hand to bring the dialog to the state a user's choice gives.
            VentanaImpresion->ComboBox1->ItemIndex = 1;
            VentanaImpresion->ComboBox1Change(nullptr);
            r.Revisar(f, "impresion_seleccion", {"VENTANAIMPRESION-CAPTION"});
            return mrCancel;
        });
        h->BotonImprimirClick(nullptr);
        // The checks above sit inside the scripted step. Without this line a dialog that never
        // opened would skip them unnoticed.
        EXPECT_TRUE(script.Done()) << "the print dialog";
    }
    {
        std::vector<std::string> libros;
        // Takes the place of showing the workbook: it records the file name for the count and the
        // clean-up below, and uses the moment to look at the progress window.
        h->MostrarExcel = [&](const std::string& f) {
            libros.push_back(f);
            // The progress window still stands inside the graph window.
            TVentanaDescarga* progreso = nullptr;
            // The progress window is found by type among all descendants of the graph window:
            // dynamic_cast gives null for any other control.
            for (QWidget* w : h->Widget()->findChildren<QWidget*>())
                if (auto* p = dynamic_cast<TVentanaDescarga*>(TControl::FromWidget(w)))
                    progreso = p;
            EXPECT_NE(progreso, nullptr);
            if (progreso)
                r.Revisar(progreso, "progreso_excel", {"EXCEL"});
            return true;
        };
        vcltest::DialogScript script;
        // The steps are answered in the order the export asks: first the notice, then the Excel
        // dialog, then the message.
        script.Form("", [&](TForm* f) {
            r.Revisar(f, "aviso_excel", {"VENTANAEXCEL-CAPTION", "AVISOTZ-CAPTION", "MENSAJES"});
            return mrOk;
        });
        script.Form("", [&](TForm* f) {
            r.Revisar(f, "excel", {"VENTANAEXCEL-CAPTION"});
            // The dialog's own accept handler is run, and mrNone adds no answer from the script on
            // top of it.
            VentanaExcel->BotonAceptarClick(nullptr);
            return mrNone;
        });
        script.MessageContaining("a Excel", IDOK);
        h->BotonExcelClick(nullptr);
        // Exactly one workbook also proves that the hook ran, and with it the check of the
        // progress window.
        EXPECT_EQ(libros.size(), 1u);
        for (const std::string& l : libros)
            fs::remove(l);
    }
    {
        vcltest::DialogScript script;
        script.Form("", [&](TForm* f) {
            r.Revisar(f, "nombre", {"VENTANANOMBRE-CAPTION"});
            return mrCancel;
        });
        h->BotonRenombrarClick(nullptr);
        EXPECT_TRUE(script.Done()) << "the rename dialog";
    }
    // A window checked as it stands, without the command that opens it. Revisar shows a hidden
    // form for the look and hides it again.
    struct Directa {
        TForm* forma;
        const char* nombre;
        std::vector<std::string> secciones;
    };
    for (const Directa& d : {Directa{AboutBox, "about", {"ABOUT-CAPTION"}},
                             Directa{VentanaConfiguracion, "configuracion", {"CONFIGURACION-CAPTION"}},
                             Directa{VentanaConexion, "puerto", {"CONEXION-CAPTION"}},
                             Directa{VentanaAviso, "aviso_conexion", {"AVISOTZ-CAPTION"}},
                             Directa{HVentanaEspera, "espera", {"ESPERA-CAPTION"}},
                             Directa{VentanaDescargaGraficas, "tzeos_medidor", {"VENTANATZEOS-CAPTION"}}})
        r.Revisar(d.forma, d.nombre, d.secciones);
    {
        // As the user reaches them: the menu commands open them modally.
        vcltest::DialogScript script;
        // The names follow the order of the two commands below. The lambda takes nombre by value,
        // because it runs after this loop has ended; r outlives it and is taken by reference. With
        // no sections given, a failure lists the keys of all of them.
        for (const char* nombre : {"about_menu", "puerto_menu"})
            script.Form("", [&r, nombre](TForm* f) {
                r.Revisar(f, nombre);
                return mrCancel;
            });
        MainForm->HelpAbout1Execute(nullptr);
        MainForm->Configuracion2Click(nullptr);
        EXPECT_TRUE(script.Done());
        // The settings window is not modal in Trazeo.
        MainForm->Configuracion1Click(nullptr);
        // The command has already returned with the window still open, so it is checked directly,
        // with no script step.
        EXPECT_TRUE(VentanaConfiguracion->Visible);
        r.Revisar(VentanaConfiguracion, "configuracion_menu", {"CONFIGURACION-CAPTION"});
        VentanaConfiguracion->Close();
    }
    // A floor against steps that silently did not run. When all run, Revisar is called 19 times:
    // 10 up to the rename dialog, 6 from the table and 3 through the menu.
    EXPECT_GE(r.Formas_Revisadas(), 16);
    EXPECT_EQ(r.Claves_Vacias(), std::vector<std::string>{});
}

// The dialogs of printing and of the Excel export show their pictures and
// their buttons' glyphs, and the notice stands over the main window.
TEST(TrazeoInstalado, ThePrintAndExcelDialogsShowTheirPictures)
{
    TrazeoInstalado tz;
    struct Dialogo {
        const char* nombre;
        TImage* imagen;
        TBitBtn *aceptar, *cancelar;
    };
    // The dialogs are read without being opened, since start-up has already built them.
    for (const Dialogo& d : {Dialogo{"impresion", VentanaImpresion->Image1, VentanaImpresion->BotonAceptar,
                                     VentanaImpresion->BotonCancelar},
                             Dialogo{"excel", VentanaExcel->Image1, VentanaExcel->BotonAceptar,
                                     VentanaExcel->BotonCancelar},
                             Dialogo{"aviso_excel", Ventana_AvisoExcel->Image1, Ventana_AvisoExcel->BotonAceptar,
                                     Ventana_AvisoExcel->BotonCancelar}}) {
        EXPECT_FALSE(d.imagen->Picture->Bitmap()->Empty()) << d.nombre;
        EXPECT_FALSE(d.aceptar->Glyph->Empty()) << d.nombre;
        EXPECT_FALSE(d.cancelar->Glyph->Empty()) << d.nombre;
    }

    // Gives the main window a known place away from the screen's corner. With these bounds its
    // centre is (100 + 500, 80 + 350) = (600, 430), so the notice's centre may lie from 560 to 640
    // across and from 390 to 470 down.
    MainForm->SetBounds(100, 80, 1000, 700);
    TMDIChild* h = tz.Abrir_Muestra();
    ASSERT_NE(h, nullptr);
    vcltest::DialogScript script;
    script.Form("", [&](TForm* f) {
        EXPECT_EQ(f, Ventana_AvisoExcel);
        const int x = f->Left + f->Width / 2, y = f->Top + f->Height / 2;
        EXPECT_NEAR(x, MainForm->Left + MainForm->Width / 2, 40);
        EXPECT_NEAR(y, MainForm->Top + MainForm->Height / 2, 40);
        // Cancelling ends the export at the notice, so no further dialog needs a scripted answer.
        return mrCancel;
    });
    h->BotonExcelClick(nullptr);
    EXPECT_TRUE(script.Done()) << "the notice";
}

// The printed page, with the installed language file: every row of a graph's
// side panel and the page's own lines start with their labels.
TEST(TrazeoInstalado, ThePrintedPageLabelsEveryLine)
{
    KVR_NEEDS_PROGRAM("pdftotext");
    TrazeoInstalado tz;
    TMDIChild* h = tz.Abrir_Muestra();
    ASSERT_NE(h, nullptr);
    const fs::path pdf = kvrtest::OutputDir("installed") / "trazeo_impresion.pdf";
    // Removes the output of an earlier run, so that finding the file later proves this run printed
    // it.
    fs::remove(pdf);
    {
        vcltest::DialogScript script;
        script.Form("", [&](TForm*) {
            VentanaImpresion->BotonAceptar->Click();
            return mrNone;
        });
        // The print target has to be set before the click below, which opens the dialog and prints
        // within the same call.
        script.PrintTo(pdf.string());
        h->BotonImprimirClick(nullptr);
    }
    ASSERT_TRUE(fs::exists(pdf));
    // -layout keeps a label and its value on the same line, as the checks below need; the final
    // "-" sends the text to standard output, where Ejecutar reads it.
    const std::string texto = Ejecutar("pdftotext -layout '" + pdf.string() + "' -");
    ASSERT_FALSE(texto.empty());
    // No value without its label: a row that lost its label begins with ":".
    std::istringstream lineas(texto);
    for (std::string l; std::getline(lineas, l);) {
        // Skips the indent and the form feed that begins a new page. "   : 12.5 dB" gives p = 3
        // and fails on the colon; a blank line gives npos and is passed over.
        const std::size_t p = l.find_first_not_of(" \f");
        if (p != std::string::npos) {
            EXPECT_NE(l[p], ':') << "a line without its label: " << l;
        }
    }
    std::vector<std::string> etiquetas;
    // These eleven labels are searched with their colon, the five added below without it.
    for (int i = 0; i <= 10; ++i)
        etiquetas.push_back(ToUtf8(Texto_Instalado(Fichero_Idioma, "VENTANAIMPRESION-TEXTOS", "TextosFijos" + std::to_string(i))) + ":");
    for (const char* k : {"AnsiNombreFichero", "AnsiFechaHora", "AnsiFechaHora_cont", "Grafica", "Pagina"})
        etiquetas.push_back(ToUtf8(Texto_Instalado(Fichero_Idioma, "VENTANAIMPRESION-TEXTOS", k)));
    for (const std::string& e : etiquetas) {
        // Needed before the search: find("") succeeds in any text, and a lost numbered label would
        // leave just ":", of size 1, which any labelled row contains.
        EXPECT_GT(e.size(), 1u) << "an empty printed label";
        EXPECT_NE(texto.find(e), std::string::npos) << e << "\n" << texto;
    }
    // The file line: its label, then the window's caption.
    EXPECT_TRUE(std::regex_search(texto, std::regex(ToUtf8(Texto_Instalado(Fichero_Idioma, "VENTANAIMPRESION-TEXTOS",
                                                                            "AnsiNombreFichero")) + ": \\S")))
        << texto;
    // Each marker and general row: "<label>: <value>" on one line.
    for (int i : {1, 2, 6, 7, 8}) {
        const std::string e =
            ToUtf8(Texto_Instalado(Fichero_Idioma, "VENTANAIMPRESION-TEXTOS", "TextosFijos" + std::to_string(i)));
        // Dots in the label are escaped to match literally: "Ref." becomes "Ref\." and finds
        // "Ref.:  -3.5 dB". Other regex signs are not escaped, so the labels are expected to hold
        // none. Only spaces may stand between colon and number, which keeps the value on the
        // label's line.
        EXPECT_TRUE(std::regex_search(texto, std::regex(std::regex_replace(e, std::regex("\\."), "\\.") +
                                                        ": +-?[0-9.]+ ?(MHz|dB)")))
            << e << "\n" << texto;
    }
}

// The workbook's chart sheet: the channel box reads the plan and the channel
// with the installed labels.
TEST(TrazeoInstalado, TheWorkbookChannelBoxNamesPlanAndChannel)
{
    TrazeoInstalado tz;
    TMDIChild* h = tz.Abrir_Muestra();
    ASSERT_NE(h, nullptr);
    Grafica* g = nullptr;
    // Takes the first graph, in document order, whose low four bits of Tipo are 8 to 15: 0x18
    // gives 8 and is taken, 0x17 gives 7 and is not. Both loops stop as soon as g is set.
    for (LOG* l = h->Documento->PrimerLOG; l && !g; l = l->Siguiente)
        for (Grafica* x = l->PrimeraGrafica; x && !g; x = x->Siguiente)
            if ((x->Captura.Tipo & 0x0F) > 7)
                g = x;
    ASSERT_NE(g, nullptr) << "the sample has a graph tuned by channel";
    const fs::path libro = kvrtest::OutputDir("installed") / "trazeo_libro.xlsx";
    fs::remove(libro);
    h->MostrarExcel = [&](const std::string& f) {
        // Keeps a copy under a fixed name for the reading below, then removes the exported file.
        fs::copy_file(f, libro, fs::copy_options::overwrite_existing);
        fs::remove(f);
        return true;
    };
    {
        vcltest::DialogScript script;
        script.Form("", [](TForm*) { return mrOk; });
        script.Form("", [](TForm*) {
            VentanaExcel->BotonAceptarClick(nullptr);
            return mrNone;
        });
        script.MessageContaining("a Excel", IDOK);
        h->BotonExcelClick(nullptr);
    }
    ASSERT_TRUE(fs::exists(libro));
    // Every text of the drawings, one paragraph a line.
    const std::string texto = Ejecutar(
        "python3 -c \"import re,sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
        "[print('\\n'.join(''.join(re.findall(r'<a:t>([^<]*)</a:t>', p)) for p in re.findall(r'<a:p>.*?</a:p>', "
        "z.read(n).decode()))) for n in z.namelist() if n.startswith('xl/drawings/drawing')]\" '" +
        libro.string() + "'");
    const std::string plan = ToUtf8(Texto_Instalado(Fichero_Idioma, "HIJA-GRAFICA", "TextosFijos11"));
    const std::string canal = ToUtf8(Texto_Instalado(Fichero_Idioma, "HIJA-GRAFICA", "TextosFijos10"));
    // Fixes the two labels to their expected words, so that a key lost from the language file
    // fails here and not as a search for a bare colon.
    EXPECT_EQ(plan, "Plan");
    EXPECT_EQ(canal, "Canal");
    DatosGrafica d;
    // The expected values come from the program's own reading of the same graph, so they follow
    // the sample if it changes.
    InterpretarDatos(g, d, "Nivel");
    const std::string valorPlan = ToUtf8(d.TextoPlan);
    const std::string valorCanal = ToUtf8(d.TextoCanal);
    // An empty value must fail by itself, or the search below would be looking for a label with
    // nothing after it.
    EXPECT_FALSE(valorPlan.empty());
    EXPECT_FALSE(valorCanal.empty());
    // The two lines must follow each other directly, each holding label and value. The script
    // joins the runs of a paragraph without a separator, so a label and value formatted
    // differently still read as one line.
    EXPECT_NE(texto.find(plan + ": " + valorPlan + "\n" + canal + ": " + valorCanal + "\n"), std::string::npos)
        << plan << ": " << valorPlan << " / " << canal << ": " << valorCanal << "\n" << texto;
    std::istringstream lineas(texto);
    // rfind with position 0 looks only at the start of the line: it returns 0 when the line begins
    // with ":" and npos otherwise.
    for (std::string l; std::getline(lineas, l);)
        EXPECT_NE(l.rfind(":", 0), 0u) << "a line without its label: " << l;
}

// A download from the meter as a first-time user meets it: the connection
// notice, the wait window while the meter answers, the meter's TZEOs, and the
// new graph window.
TEST(TrazeoInstalado, TheDownloadWindowsShowTheirTexts)
{
    kvremu::MeterEmulator emu;
    const Graficas_Fixture f =
        Leer_Fixture_Graficas(kvrtest::ReadFile(fs::path(KVR_SOURCE_DIR) / "tests/fixtures/trazeo/tres_registros.txt"));
    // Both banks are made from the same fixture, so the graphs and the bus data agree.
    emu.LoadBank(Banco_Graficas, Imagen_Banco28(f));
    emu.LoadBank(Banco_Bus, Imagen_Bus_Familia(f));
    emu.SetPaced(false);
    ASSERT_TRUE(emu.Start());
    // The shipped settings name COM1.
    setenv("KVR_COM1", emu.PtyPath().c_str(), 1);
    // Lives outside the block below, so the keys read while the program shuts down are counted as
    // well.
    Revisor r("trazeo_descarga");
    {
        TrazeoInstalado tz;
        // The wait window may already be gone when the list of TZEOs opens. The flag records
        // whether it was seen in use; if not, it is checked after the download.
        bool esperaVista = false;
        vcltest::DialogScript script;
        // A first start shows the connection notice beside the main window.
        EXPECT_TRUE(VentanaAviso->Visible);
        r.Revisar(VentanaAviso, "aviso_conexion_inicio", {"AVISOTZ-CAPTION"});
        // The notice is closed before the download starts, so the script has only the TZEO window
        // to answer.
        VentanaAviso->Close();
        script.Form("", [&](TForm* f) {
            if (HVentanaEspera->Visible) {
                esperaVista = true;
                r.Revisar(HVentanaEspera, "espera", {"ESPERA-CAPTION"});
            }
            r.Revisar(f, "tzeos_medidor", {"VENTANATZEOS-CAPTION"});
            VentanaDescargaGraficas->CheckBox1->Checked = true;
            // Looked at a second time because ticking the box changes the state of the window.
            r.Revisar(f, "tzeos_medidor_todo", {"VENTANATZEOS-CAPTION"});
            VentanaDescargaGraficas->BotonDescargarClick(nullptr);
            return mrNone;
        });
        // The click can return with the download still under way, so the result is awaited below
        // and not read at once.
        MainForm->ToolButton_DescargarClick(nullptr);
        // The link runs on the program's timer: let it, within a bound.
        for (int i = 0; i < 1000 && (!script.Done() || Descargando || !MainForm->Hija_Activa()); ++i) {
            Application->ProcessMessages();
            // At most 1000 rounds of 10 ms, some ten seconds plus the time the messages take. The
            // wait ends early once the script is done, no download is running and a graph window
            // is active.
            Sleep(10);
        }
        EXPECT_TRUE(script.Done());
        ASSERT_NE(MainForm->Hija_Activa(), nullptr);
        r.Revisar(MainForm->Hija_Activa(), "grafica_descargada", {"HIJA-CAPTION", "HIJA-GRAFICA"});
        if (!esperaVista)
            r.Revisar(HVentanaEspera, "espera", {"ESPERA-CAPTION"});
        // Quitting asks to keep what was downloaded; the answer here is No.
        Liberar_Documento(Descarga);
        // Cleared together with the release, so that the shutdown at the end of this block neither
        // finds a download to ask about nor touches the freed document.
        Descarga = nullptr;
    }
    // Stopped only after the program has gone, so the meter's end of the link outlasts its user.
    emu.Stop();
    unsetenv("KVR_COM1");
    EXPECT_EQ(r.Claves_Vacias(), std::vector<std::string>{});
}
