// Certavo as installed, on the demo building: the data logs downloaded from
// kvr-emulator, or opened from the installed sample list, taken through the
// whole wizard for both branches, then the Word report and the two XML files.
// The marks are those the demo data was made for: everything passes but the
// amplifier output of multiplex 45 and three measurements of outlet 2E.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <filesystem>

#include "ictwizard/principal.h"
#include "ictwizard/ramales.h"
#include "ictwizard/unit_medidas.h"
#include "ictwizard/ventana_macros.h"
#include "platform/office/desktop.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "platform/win/sys.h"
#include "tests/demo/demo_apoyo.h"
#include "tests/ictwizard/wizard_apoyo_test.h"
#include "tests/office/office_fixture.h"

namespace fs = std::filesystem;
using namespace demotest;
using Lineas = std::vector<std::string>;

namespace {

// Certavo started on the installed copy, with the dialogs main.cpp makes.
class Certavo_Instalado {
public:
    Certavo_Instalado() : suite("[VARIOS]\r\nPuerto=COM1\r\nPrimeraVez=NO\r\n")
    {
        Iniciar_Certavo(suite.Carpeta("KVR_CRTV"));
        VentanaRamales = new TVentanaRamales(nullptr);
        VentanaMacros = new TVentanaMacros(nullptr);
        principal = new TVentanaPrincipal(nullptr, suite.Carpeta("KVR_CRTV"));
        VentanaPrincipal = principal;
        Application->FormCreated(principal);
        principal->Show();
        Application->ProcessMessages();
    }
    ~Certavo_Instalado()
    {
        delete principal;
        delete VentanaMacros;
        VentanaMacros = nullptr;
        delete VentanaRamales;
        VentanaRamales = nullptr;
        Application->ProcessMessages();
    }
    // "Nuevo": an ICT report with satellite reception and two branches.
    TVentanaMedidas* Nuevo()
    {
        vcltest::DialogScript script;
        script.Form(FromUtf8(kvrtest::U8(u8"Características del informe")), [](TForm*) {
            VentanaRamales->ComboBox2->ItemIndex = 0;
            VentanaRamales->ComboBox2Change(nullptr);
            VentanaRamales->ComboBox1->ItemIndex = 1;
            VentanaRamales->RadioButton1->Checked = true;
            VentanaRamales->RadioButton2->Checked = false;
            return mrOk;
        });
        principal->ToolButton1Click(nullptr);
        Application->ProcessMessages();
        return principal->MDIChildCount == 1 ? VentanaMedidas : nullptr;
    }

    Suite_Instalada suite;
    TVentanaPrincipal* principal = nullptr;
};

const Lineas Arbol_Demo = {"CABECERA AMPLIF", "  ENTR", "  SALI", "RAMAL1 TOMAS", "  1A", "  1B", "  1C", "  1D",
                           "RAMAL2 TOMAS",    "  2A",   "  2B",   "  2C",           "  2D", "  2E"};

// The branch's LOG assigned from its menu; the search's best and worst named.
void Tomas_Del_Ramal(TVentanaMedidas* v, const std::string& log, int b, const std::string& mejor,
                     const std::string& peor)
{
    const std::string ramal = std::to_string(b);
    ASSERT_TRUE(
        wizardtest::Elegir(v, wizardtest::Nodo(v, log), "Medidas de las tomas correspondientes al ramal " + ramal));
    TTreeNode* m = wizardtest::Nodo(v, log, mejor);
    TTreeNode* p = wizardtest::Nodo(v, log, peor);
    ASSERT_TRUE(m && p);
    EXPECT_NE(ToUtf8(m->Text).find("_M.T."), std::string::npos) << ToUtf8(m->Text);
    EXPECT_NE(ToUtf8(p->Text).find("_P.T."), std::string::npos) << ToUtf8(p->Text);
    ASSERT_TRUE(wizardtest::Elegir(v, m, "Mejor toma - Ramal " + ramal));
    ASSERT_TRUE(wizardtest::Elegir(v, p, "Peor toma - Ramal " + ramal));
}

// Every failed mark of the five lists as "list: row caption / channel: column".
Lineas Fallos(TVentanaMedidas* v)
{
    Lineas f;
    for (const auto& [nombre, lista] : {std::pair<const char*, TListView*>{"ListaAmplis", v->ListaAmplis},
                                        {"ListaTomas", v->ListaTomas},
                                        {"ListaBER", v->ListaBER},
                                        {"ListaFI", v->ListaFI},
                                        {"ListaBER_sat", v->ListaBER_sat}})
        for (int i = 0; i < lista->Items->Count; ++i) {
            TListItem* fila = lista->Items->Item(i);
            std::string clave = ToUtf8(fila->Caption);
            if (lista == v->ListaAmplis || lista == v->ListaTomas)
                clave += " " + ToUtf8(fila->SubItems->Get(0)) + " " + ToUtf8(fila->SubItems->Get(2));
            if (fila->ImageIndex == 1)
                f.push_back(std::string(nombre) + ": " + clave);
            for (int k = 0; k < fila->SubItems->Count(); ++k)
                if (fila->SubItemImages[k] == 1)
                    f.push_back(std::string(nombre) + ": " + clave + ": " +
                                ToUtf8(lista->Columns->Items(k + 1)->Caption));
        }
    return f;
}

// A cell of the outlet columns holds a value and a mark.
int Celdas_Marcadas(TListView* l)
{
    int n = 0;
    for (int i = 0; i < l->Items->Count; ++i)
        for (int k = 0; k < l->Items->Item(i)->SubItems->Count(); ++k)
            n += l->Items->Item(i)->SubItemImages[k] == 0 || l->Items->Item(i)->SubItemImages[k] == 1;
    return n;
}

// The wizard from step 1 to the report state, the way the README tells it.
void Asistente(TVentanaMedidas* v)
{
    ASSERT_EQ(certavotest::Arbol(v->ListaRegistros), Arbol_Demo);
    v->BotonSiguiente->Click();
    ASSERT_TRUE(wizardtest::Elegir(v, wizardtest::Nodo(v, "CABECERA", "ENTR"), "Entrada amplificadores"));
    v->BotonSiguiente->Click();
    ASSERT_TRUE(wizardtest::Elegir(v, wizardtest::Nodo(v, "CABECERA", "SALI"), "Salida amplificadores"));
    v->BotonSiguiente->Click();
    ASSERT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Paso5);
    Tomas_Del_Ramal(v, "RAMAL1", 1, "1A", "1D");
    Tomas_Del_Ramal(v, "RAMAL2", 2, "2A", "2E");
    ASSERT_TRUE(v->BotonSiguiente->Enabled);
    v->BotonSiguiente->Click();
    ASSERT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Informe);

    // Analogue, three multiplexes, FM and DAB at the headend; three IF frequencies,
    // three terrestrial and two satellite BER rows.
    EXPECT_EQ(v->ListaAmplis->Items->Count, 7);
    EXPECT_EQ(v->ListaTomas->Items->Count, 7);
    EXPECT_EQ(v->ListaFI->Items->Count, 3);
    EXPECT_EQ(v->ListaBER->Items->Count, 3);
    EXPECT_EQ(v->ListaBER_sat->Items->Count, 2);
    // Best and worst of both branches, every cell marked.
    EXPECT_EQ(Celdas_Marcadas(v->ListaTomas), 7 * 4);
    EXPECT_EQ(Celdas_Marcadas(v->ListaFI), 3 * 5);
    EXPECT_EQ(Celdas_Marcadas(v->ListaBER), 3 * 2);
    EXPECT_EQ(Celdas_Marcadas(v->ListaBER_sat), 2 * 2);
    EXPECT_EQ(Fallos(v), (Lineas{"ListaAmplis: Digital 45 Potencia",
                                 kvrtest::U8(u8"ListaTomas: Analógico 23 Nivel C: Peor toma - R2"),
                                 "ListaTomas: Digital 45 Potencia: Peor toma - R2",
                                 "ListaBER: 26: Peor toma - R2"}))
        << wizardtest::Volcar(v->ListaAmplis) << wizardtest::Volcar(v->ListaTomas) << wizardtest::Volcar(v->ListaBER);
}

// The Word report and the two XML files, into test-output/demo/.
void Informes(TVentanaMedidas* v, const std::string& prefijo, const std::string& carpeta)
{
    const fs::path dir = kvrtest::OutputDir("demo");
    const fs::path docx = dir / (prefijo + "_informe.docx");
    const fs::path ter = dir / (prefijo + "_terrestre.xml"), sat = dir / (prefijo + "_satelite.xml");
    for (const fs::path& f : {docx, ter, sat})
        fs::remove(f);
    std::vector<std::string> abiertos;
    const DesktopOpener anterior = SetDesktopOpener([&](const std::string& f) {
        abiertos.push_back(f);
        return true;
    });
    {
        // Without a word processor that shows windows the user is told so.
        const bool hayPrograma = !office::ProgramForFile(carpeta + "Plantilla_ICT_Sat_2.docx").empty();
        vcltest::DialogScript script;
        script.SaveFile(docx.string()).Message(FromUtf8(kvrtest::U8(u8"Se ha generado el informe en Word®")),
                                               Application->Title, IDOK);
        if (!hayPrograma)
            script.MessageContaining("no hay ning", IDOK);
        v->BotonWord->Click();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(abiertos.size(), hayPrograma ? 1u : 0u);
    }
    SetDesktopOpener(anterior);
    {
        vcltest::DialogScript script;
        script.MessageContaining("banda terrestre", IDOK).SaveFile(ter.string());
        script.MessageContaining("banda sat", IDOK).SaveFile(sat.string());
        script.MessageContaining("Finalizada la exportaci", IDOK);
        v->BotonFenitel->Click();
        EXPECT_TRUE(script.Done());
    }
    EXPECT_NE(kvrtest::ReadFile(ter).find("CAPTACION_Y_DISTRIBUCION_TERRENAL"), std::string::npos);
    EXPECT_NE(kvrtest::ReadFile(sat).find("CAPTACION_Y_DISTRIBUCION_SATELITE"), std::string::npos);

    // Read back by python-docx: no table is left without its rows.
    const QJsonArray tablas =
        officetest::ReadWithPython("../ictreport/read_report.py", docx).object()["tables"].toArray();
    ASSERT_FALSE(tablas.isEmpty());
    for (int t = 0; t < tablas.size(); ++t) {
        const QJsonArray filas = tablas[t].toArray();
        const QJsonArray ultima = filas[filas.size() - 1].toArray();
        std::string texto;
        for (const auto& c : ultima)
            texto += c.toObject()["text"].toString().toStdString() + "|";
        EXPECT_EQ(texto.find('{'), std::string::npos) << "table " << t + 1 << " kept a placeholder: " << texto;
        EXPECT_NE(texto.find_first_of("0123456789"), std::string::npos) << "table " << t + 1 << ": " << texto;
    }
}

} // namespace

TEST(DemoCertavo, DownloadWizardAndReportsFromTheEmulator)
{
    Emulador emu;
    ASSERT_TRUE(emu.Listo());
    Certavo_Instalado app;
    TVentanaMedidas* v = app.Nuevo();
    ASSERT_NE(v, nullptr);
    v->BitBtn1Click(nullptr);
    Application->ProcessMessages();
    ASSERT_EQ(VentanaMacros->ListView1->Items->Count, 3) << emu.Registro();
    VentanaMacros->FormActivate(nullptr);
    VentanaMacros->CheckBox1->Checked = true;
    VentanaMacros->BotonDescargar->Click();
    Application->ProcessMessages();
    Asistente(v);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(GrabToPng(v, (kvrtest::OutputDir("demo") / "certavo_informe.png").string()));
    Informes(v, "descarga", app.suite.Carpeta("KVR_CRTV"));
}

TEST(DemoCertavo, TheInstalledSampleListGivesTheSameReport)
{
    Certavo_Instalado app;
    TVentanaMedidas* v = app.Nuevo();
    ASSERT_NE(v, nullptr);
    {
        vcltest::DialogScript script;
        script.OpenFile(app.suite.Carpeta("KVR_CRTV") + "Samples/Edificio_ejemplo.gre");
        v->BitBtn2->Click();
    }
    Asistente(v);
    if (HasFatalFailure())
        return;
    Informes(v, "muestra", app.suite.Carpeta("KVR_CRTV"));
}
