// The report's table headings name no branch the building does not have.
#include <gtest/gtest.h>

#include <regex>

#include "ictreport/informe_word.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/dialogs.h"
#include "tests/ictreport/datos_fixture.h"
#include "tests/office/office_fixture.h"
#include "tests/support/test_support.h"

using namespace ictreport;

namespace {

// The numbered headings of the body ("2. Niveles en las tomas ..."), UTF-8.
std::vector<std::string> Encabezados(const std::string& docx)
{
    // The report is read back from the document part of the .docx, so the test sees what was
    // written and not what the generator meant to write.
    pugi::xml_document doc;
    officetest::LoadPart(doc, docx, "word/document.xml");
    std::vector<std::string> r;
    // Only paragraphs directly under the body are taken; text inside table cells is left out.
    for (pugi::xpath_node p : doc.select_nodes("//w:body/w:p")) {
        std::string texto;
        // Word may split one paragraph over several text runs, so they are joined before the
        // pattern is tried.
        for (pugi::xpath_node t : p.node().select_nodes(".//w:t"))
            texto += t.node().text().get();
        // Digits, a point and a space must open the paragraph: "2. Niveles" is kept, "2.1 Niveles"
        // is not.
        if (std::regex_search(texto, std::regex("^[0-9]+\\. ")))
            r.push_back(texto);
    }
    return r;
}

TEST(EncabezadosInforme, BranchesNamedAreThoseOfTheBuilding)
{
    // Each string is what follows the unit in one heading, in document order. Up to four branches
    // there are two headings with nothing after the unit; from five on there are four, a pair for
    // branches 1 to 4 and the rest, twice. The cases with n = 4 and n = 5 stand on both sides of
    // that limit.
    struct Caso {
        int tipo;
        bool satelite;
        int n;
        std::vector<std::string> ramales;  // what the headings of the outlet tables say of branches
    } casos[] = {
        {0, false, 1, {"", ""}},
        {0, false, 2, {"", ""}},
        {0, true, 4, {"", ""}},
        {1, true, 2, {"", ""}},
        {0, false, 5, {", ramales 1 a 4", ", del ramal 5 en adelante", ", ramales 1 a 4", ", del ramal 5 en adelante"}},
        {0, true, 6, {", ramales 1 a 4", ", del ramal 5 en adelante", ", ramales 1 a 4", ", del ramal 5 en adelante"}},
        {1, true, 8, {", ramales 1 a 4", ", del ramal 5 en adelante", ", ramales 1 a 4", ", del ramal 5 en adelante"}},
    };
    kvrtest::TempDir dir;
    RutasInforme rutas;
    rutas.CarpetaPrograma = KVR_SOURCE_DIR "/suite/KVR_CRTV/";
    rutas.Configuracion = (dir / "Configuracion.ini").string();
    rutas.Logo = (dir / "ArchivoLOGO.BMP").string();
    OpcionesInforme opciones;
    opciones.PausaInicio = opciones.PausaPlantilla = opciones.PausaFinal = opciones.PausaImpresion = 0;
    // Returning true tells the generator that the report was shown, so no program is started and
    // no further message is due.
    opciones.Mostrar = [](const std::string&) { return true; };
    TSaveDialog dialogo{nullptr};
    TForm principal{nullptr};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + (c.satelite ? " sat" : "") + " n=" + std::to_string(c.n));
        // The folder is shared by the cases, so the name carries all three values: type 0 with
        // satellite and 4 branches gives "Obra014.docx". A repeated name would bring up the
        // question about replacing the file, which the script does not answer.
        const std::string destino =
            (dir / ("Obra" + std::to_string(c.tipo) + std::to_string(c.satelite) + std::to_string(c.n) + ".docx")).string();
        {
            vcltest::DialogScript script;
            script.SaveFile(destino).MessageContaining("Se ha generado", IDOK);
            GenerarInformeWord(reporttest::Completo(c.tipo, c.satelite, c.n), rutas, &dialogo, &principal, opciones);
        }
        // The outlet and band tables: their headings end in "(dBµV)" and what follows.
        std::vector<std::string> dicen;
        for (const std::string& e : Encabezados(destino)) {
            const std::string unidad = kvrtest::U8(u8"(dBµV)");
            // Position and length count bytes: "(dBµV)" has six characters but seven bytes in
            // UTF-8, so both sides must be UTF-8 for the cut to fall right after the parenthesis.
            // Amplifier headings are passed over because the expected lists leave them out.
            const std::size_t p = e.find(unidad);
            if (p != std::string::npos && e.find("amplificadores") == std::string::npos)
                dicen.push_back(e.substr(p + unidad.size()));
        }
        EXPECT_EQ(dicen, c.ramales);
    }
}

} // namespace
