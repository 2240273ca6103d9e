// Trazeo as installed, on the demo graphs: downloaded from kvr-emulator, and
// opened from the installed sample. Every graph is shown in the graph window
// (a PNG of each in test-output/demo/), printed to a PDF and exported to a
// workbook, which LibreOffice turns into a PDF for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/rutas.h"
#include "emulator/graph_fixture.h"
#include "graphdata/descarga.h"
#include "graphdata/ventana_descarga.h"
#include "graphoutput/ventana_excel.h"
#include "graphoutput/ventana_impresion.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "graphviewer/nombre.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "tables/tablas_referencia.h"
#include "tests/demo/demo_apoyo.h"

namespace fs = std::filesystem;
using namespace demotest;

namespace {

const char* const Configuracion = "[VARIOS]\r\nPuerto=COM1\r\nPrimeraVezTZ=NO\r\nRecordar_Conexion=NO\r\n"
                                  "Recordar_Aviso=NO\r\n";

// Trazeo started on the installed copy, with the windows main.cpp makes.
class Trazeo_Instalado {
public:
    Trazeo_Instalado() : suite(Configuracion)
    {
        const std::string carpeta = suite.Carpeta("KVR_TZ");
        Construir_Rutas(Programa::Trazeo, carpeta);
        Construir_Rutas_Trazeo(carpeta);
        Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
        for (bool* b : {&Descargando, &Exportando, &Imprimiendo, &Renombrando, &Eliminando, &Preguntando_Reabrir,
                        &Abrir_Pendiente, &Desde_Descarga, &Mostrar_Aviso_Conexion})
            *b = false;
        principal = new TMainForm(nullptr, carpeta);
        MainForm = principal;
        Application->FormCreated(principal);
        VentanaNombre = new TVentanaNombre(nullptr);
        VentanaDescargaGraficas = new TVentanaDescargaGraficas(nullptr, Fichero_Idioma);
        HVentanaEspera = new THVentanaEspera(nullptr, Fichero_IdiomaComun);
        principal->Show();
        Application->ProcessMessages();
    }
    ~Trazeo_Instalado()
    {
        delete principal;
        delete VentanaNombre;
        VentanaNombre = nullptr;
        delete VentanaDescargaGraficas;
        VentanaDescargaGraficas = nullptr;
        delete HVentanaEspera;
        HVentanaEspera = nullptr;
        Liberar_Documento(Descarga);
        Descarga = nullptr;
        Application->ProcessMessages();
        Destruir_Tablas_Referencia();
    }

    Suite_Instalada suite;
    TMainForm* principal = nullptr;
};

// "LOG/graph" of every graph of the demo fixture.
std::set<std::string> Graficas_Demo()
{
    std::set<std::string> s;
    const Graficas_Fixture f = Cargar_Fixture_Graficas(Fuente("tests/fixtures/demo/edificio_graficas.txt"));
    for (const Grafica_Fixture& g : f.Graficas)
        s.insert(g.Log + "/" + g.Nombre);
    return s;
}

// Shows every graph of the window, keeping a picture of each; the graphs seen.
std::set<std::string> Mostrar_Todas(TMDIChild* h, const std::string& prefijo)
{
    const fs::path dir = kvrtest::OutputDir("demo");
    std::set<std::string> vistas;
    for (TTreeNode* log = h->ListaGraficas->Items->GetFirstNode(); log; log = log->getNextSibling())
        for (int i = 0; i < log->Count; ++i) {
            TTreeNode* g = log->Item(i);
            g->Selected = true;
            Application->ProcessMessages();
            const std::string nombre = ToUtf8(log->Text) + "/" + ToUtf8(g->Text);
            EXPECT_EQ(h->GraficaActual, SeleccionarGrafica(h->Documento, log->Text, g->Text)) << nombre;
            vistas.insert(nombre);
            const std::string png = prefijo + "_" + ToUtf8(log->Text) + "_" + ToUtf8(g->Text) + ".png";
            EXPECT_TRUE(GrabToPng(h, (dir / png).string()));
        }
    return vistas;
}

// The print command on every graph into a PDF, and its first page as a PNG.
void Imprimir(TMDIChild* h, const std::string& prefijo)
{
    const fs::path dir = kvrtest::OutputDir("demo");
    const std::string pdf = (dir / (prefijo + "_impresion.pdf")).string();
    fs::remove(pdf);
    vcltest::DialogScript script;
    script.Form("", [&](TForm*) {
        VentanaImpresion->BotonAceptar->Click();  // every graph is the dialog's default
        return mrNone;
    });
    script.PrintTo(pdf);
    h->BotonImprimirClick(nullptr);
    EXPECT_TRUE(script.Done());
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(Pagina_PNG(pdf, (dir / (prefijo + "_impresion_pagina1")).string()));
}

// The Excel command on every graph; the workbook kept and converted to PDF.
void Exportar(TMDIChild* h, const std::string& prefijo)
{
    const fs::path dir = kvrtest::OutputDir("demo");
    std::string libro;
    h->MostrarExcel = [&](const std::string& f) {
        libro = f;
        return true;
    };
    vcltest::DialogScript script;
    script.Form("", [](TForm*) {
        VentanaExcel->BotonAceptarClick(nullptr);
        return mrNone;
    });
    script.MessageContaining(" a Excel", IDOK);
    h->BotonExcelClick(nullptr);
    EXPECT_TRUE(script.Done());
    ASSERT_FALSE(libro.empty());
    const fs::path copia = dir / (prefijo + "_libro.xlsx");
    fs::copy_file(libro, copia, fs::copy_options::overwrite_existing);
    fs::remove(libro);
    EXPECT_NE(Convertir_PDF(copia.string(), dir.string()), "");
}

} // namespace

TEST(DemoTrazeo, TheDownloadBringsEveryDemoGraph)
{
    Emulador emu;
    ASSERT_TRUE(emu.Listo());
    Trazeo_Instalado app;
    vcltest::DialogScript s;
    s.Form(FromUtf8(kvrtest::U8(u8"Gráficas en el medidor")), [&](TForm*) {
        VentanaDescargaGraficas->CheckBox1->Checked = true;  // "Descargar todo"
        VentanaDescargaGraficas->BotonDescargarClick(nullptr);
        return mrNone;
    });
    app.principal->ToolButton_DescargarClick(nullptr);
    Application->ProcessMessages();
    EXPECT_TRUE(s.Done());
    ASSERT_EQ(app.principal->MDIChildCount, 1) << emu.Registro();
    TMDIChild* h = app.principal->Hija_Activa();
    EXPECT_EQ(Mostrar_Todas(h, "descarga"), Graficas_Demo());
    Imprimir(h, "descarga");
    Exportar(h, "descarga");
}

TEST(DemoTrazeo, TheInstalledSampleHoldsTheSameGraphs)
{
    Trazeo_Instalado app;
    app.principal->AbrirVentana(0, app.suite.Carpeta("KVR_TZ") + "Samples/Edificio_ejemplo.ggr");
    Application->ProcessMessages();
    ASSERT_EQ(app.principal->MDIChildCount, 1);
    TMDIChild* h = app.principal->Hija_Activa();
    EXPECT_EQ(Mostrar_Todas(h, "muestra"), Graficas_Demo());
    Imprimir(h, "muestra");
    Exportar(h, "muestra");
}
