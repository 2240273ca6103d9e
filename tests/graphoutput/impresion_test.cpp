/*
 * Prints small documents to PDF and reads the pages back as text to check how LOGs and graphs are
 * laid out. Each test builds its LOGs, marks them for printing and calls Imprimir, which runs the
 * print job and hands the file to pdftotext. Pagina_De_Graficas then turns the page texts into
 * page numbers that can be compared. The marks kept in Estado decide what is printed, so they have
 * to be set before the job, and the tests also check what the job leaves in them.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "graphoutput/impresion.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/sysutils.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/graphoutput/graphoutput_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace gotest;
using gdtest::Agregar_Grafica;
using gdtest::Agregar_LOG;
using gdtest::Documento;

namespace {

Impresion_Graficas Impresion()
{
    Impresion_Graficas p;
    // Each fixed text carries its own index, so a label taken from the wrong entry can be
    // recognised on the page.
    for (int i = 0; i < 13; ++i)
        p.Textos.TextosFijos[i] = "R" + IntToStr(i) + ":";
    p.Textos.Continuacion = " (sigue)";
    p.Textos.Grafica = "Grafica";
    p.Textos.Descripcion = "Descripcion";
    p.Textos.Pagina = "Pagina";
    p.Textos.AnsiDatosInstalador = "Instalador";
    p.Textos.AnsiNombreFichero = "Fichero";
    std::copy(std::begin(Paleta_Programa), std::end(Paleta_Programa), p.Paleta);
    p.Colores = Colores_Modo(true, Paleta_Programa);
    return p;
}

// Prints the document's marked LOGs and graphs; the text of each page.
std::vector<std::string> Imprimir(Cabecera* doc, const fs::path& pdf, Resultado_Impresion* r = nullptr)
{
    TPrinter impresora;
    impresora.SetOutputFile(pdf.string());
    Impresion_Graficas p = Impresion();
    Trabajo_Impresion t;
    t.Fichero = "/datos/muestra.ggr";
    t.FechaDescarga = "Descarga";
    t.Cabecera.Instalador[0] = "Registro 12";
    const Resultado_Impresion res = Imprimir_Documento(&impresora, p, doc, t);
    if (r)
        *r = res;
    std::vector<std::string> paginas;
    // A job that could not start leaves no file. The empty list is returned before pdftotext is
    // run on a missing path.
    if (!fs::exists(pdf))
        return paginas;
    QProcess q;
    q.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    q.waitForFinished(30000);
    const std::string texto = QString::fromUtf8(q.readAllStandardOutput()).toStdString();
    std::size_t i = 0;
    // pdftotext ends each page with a form feed, so "A\fB\f" gives two pages. Whatever follows the
    // last feed is dropped, and a blank page still counts as an entry.
    for (std::size_t j; (j = texto.find('\f', i)) != std::string::npos; i = j + 1)
        paginas.push_back(texto.substr(i, j - i));
    return paginas;
}

bool Tiene(const std::string& pagina, const std::string& t) { return pagina.find(t) != std::string::npos; }

LOG* LOG_Con(Cabecera& doc, const std::string& nombre, int graficas)
{
    LOG* l = Agregar_LOG(doc, nombre);
    for (int i = 1; i <= graficas; ++i)
        Agregar_Grafica(*l, Crear_Grafica(nombre + "g" + std::to_string(i)));
    return l;
}

// Page (from 0) of each graph title of the LOG.
std::vector<int> Pagina_De_Graficas(const std::vector<std::string>& paginas, const std::string& log, int n)
{
    std::vector<int> v;
    // The title is searched with a space after the number, so g1 does not match g10. A graph found
    // on no page adds nothing, which shifts the later entries; callers check the size before they
    // trust the positions.
    for (int i = 1; i <= n; ++i)
        for (std::size_t k = 0; k < paginas.size(); ++k)
            if (Tiene(paginas[k], "Grafica " + log + "g" + std::to_string(i) + " ")) {
                v.push_back(int(k));
                break;
            }
    return v;
}

} // namespace

TEST(ImpresionGraficas, CadaLOGEnPaginaNuevaYContinuaciones)
{
    kvrtest::TempDir dir;
    Documento doc;
    LOG_Con(*doc, "LOGA", 5);
    LOG_Con(*doc, "LOGB", 1);
    // The result counts graphs and not LOGs: 5 in LOGA plus 1 in LOGB.
    EXPECT_EQ(Marcar_Todo_Para_Imprimir(doc.doc), 6);
    // These marker limits are global and printing has to leave them as they were. 3 and 4 are set
    // here so that a changed value is noticed afterwards.
    Limites_Marcador[0] = 3, Limites_Marcador[1] = 4;
    Resultado_Impresion r;
    const std::vector<std::string> pag = Imprimir(doc.doc, kvrtest::OutputDir("graphoutput") / "impresion.pdf", &r);
    ASSERT_TRUE(r.Correcto) << r.Error;
    ASSERT_EQ(int(pag.size()), r.Paginas);
    EXPECT_EQ(Limites_Marcador[0], 3);
    EXPECT_EQ(Limites_Marcador[1], 4);
    const std::vector<int> a = Pagina_De_Graficas(pag, "LOGA", 5);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a.front(), 0);
    EXPECT_GT(a.back(), 0) << "five blocks do not fit on one page";
    // LOGB starts on the page after LOGA's last, and no page is left empty.
    const std::vector<int> b = Pagina_De_Graficas(pag, "LOGB", 1);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], a.back() + 1);
    EXPECT_EQ(int(pag.size()), b[0] + 1);
    for (std::size_t k = 0; k < pag.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Tiene(pag[k], "Pagina " + std::to_string(k + 1)));
        // With LOGB starting on page b[0], the pages in between can only be continuations of LOGA.
        const bool primera = k == 0 || int(k) == b[0];
        // Installer block and file line only on a LOG's first page.
        EXPECT_EQ(Tiene(pag[k], "Registro 12"), primera);
        EXPECT_EQ(Tiene(pag[k], "Fichero: /datos/muestra.ggr"), primera);
        EXPECT_EQ(Tiene(pag[k], "(sigue)"), !primera);
    }
    // A job that succeeds takes the print marks off again, on LOGs and graphs alike.
    for (const LOG* l = doc->PrimerLOG; l; l = l->Siguiente) {
        EXPECT_EQ(l->Estado, Estado_En_Documento);
        for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            EXPECT_EQ(g->Estado, Estado_En_Documento);
    }
}

TEST(ImpresionGraficas, UnLOGSinGraficasNoMontaElSiguienteEncima)
{
    kvrtest::TempDir dir;
    // How many blocks the first page of a LOG takes.
    Documento prueba;
    LOG_Con(*prueba, "LOGA", 6);
    Marcar_Todo_Para_Imprimir(prueba.doc);
    const std::vector<int> a = Pagina_De_Graficas(Imprimir(prueba.doc, dir / "prueba.pdf"), "LOGA", 6);
    // Counts the graphs whose title is on page 0. The two checks below make sure that the page
    // really overflowed, since otherwise the count would be the size of the LOG and not the
    // capacity of the page.
    const int enPrimera = int(std::count(a.begin(), a.end(), 0));
    ASSERT_GT(enPrimera, 0);
    ASSERT_LT(enPrimera, 6);

    // LOGA fills its page exactly, so its last block breaks the page; LOGB has
    // no graph to print; LOGC must still get a page of its own.
    Documento doc;
    LOG_Con(*doc, "LOGA", enPrimera);
    LOG* b = LOG_Con(*doc, "LOGB", 1);
    LOG_Con(*doc, "LOGC", 1);
    Marcar_Todo_Para_Imprimir(doc.doc);
    // Only the graph loses its mark. LOGB itself stays marked, so it still gets a page with its
    // name but without any block.
    b->PrimeraGrafica->Estado = Estado_En_Documento;
    Resultado_Impresion r;
    const std::vector<std::string> pag = Imprimir(doc.doc, dir / "f1.pdf", &r);
    ASSERT_TRUE(r.Correcto) << r.Error;
    ASSERT_EQ(pag.size(), 3u);
    EXPECT_TRUE(Tiene(pag[1], "LOGB"));
    EXPECT_FALSE(Tiene(pag[1], "LOGC"));
    EXPECT_TRUE(Tiene(pag[2], "LOGC"));
}

TEST(ImpresionGraficas, UnTrabajoQueNoEmpiezaLoDice)
{
    kvrtest::TempDir dir;
    Documento doc;
    LOG_Con(*doc, "L", 1);
    Marcar_Todo_Para_Imprimir(doc.doc);
    Resultado_Impresion r;
    // The folder does not exist, so the PDF cannot be created and the job fails at its start.
    EXPECT_TRUE(Imprimir(doc.doc, dir / "no-such-folder" / "x.pdf", &r).empty());
    EXPECT_FALSE(r.Correcto);
    EXPECT_FALSE(r.Error.empty());
    // Closing the dialog afterwards leaves the document usable.
    EXPECT_EQ(doc->PrimerLOG->Estado, Estado_Para_Imprimir);
    Desmarcar_Documento(doc.doc);
    EXPECT_EQ(doc->PrimerLOG->PrimeraGrafica->Estado, Estado_En_Documento);
}
