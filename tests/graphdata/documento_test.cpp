/*
 * Checks the linked lists behind a document: sorting LOGs and graphs, finding them by name or by
 * node, and moving the chosen LOGs of a download into a new document, along with hold-trace kinds
 * and fixed text fields. Documento, from the fixture header, owns a list and releases it; *doc
 * reaches the head record and doc.doc is the raw pointer. Several checks compare node addresses on
 * purpose, because whether a node or buffer is moved or copied decides who releases it.
 */
#include <gtest/gtest.h>

#include "graphdata/documento.h"
#include "tests/graphdata/graficas_fixture.h"

using namespace gdtest;
using Nombres = std::vector<std::string>;

// The names in the order they are added, and the order expected after sorting.
struct CasoOrden {
    Nombres entrada;
    Nombres esperado;
};

// Takes its cases from the instantiation below; a new ordering rule needs just another CasoOrden
// there.
class OrdenarListaTest : public ::testing::TestWithParam<CasoOrden> {};

// Builds a list from the names, sorts it and compares the names alone; the contents of the nodes
// are checked in the next test.
TEST_P(OrdenarListaTest, ReordenaLOGs)
{
    Documento doc;
    for (const std::string& n : GetParam().entrada)
        Agregar_LOG(*doc, n);
    // Traced: "abc" becomes "ABC" in the head test and goes before "ABD", giving abc, ABD. After a
    // head "AAA", "Abd" meets "abc" in the walk, where byte 0x41 is below 0x61, so "Abd" comes
    // first.
    OrdenarLista(*doc);
    EXPECT_EQ(Nombres_LOGs(*doc), GetParam().esperado);
}

// The head test upper-cases, the walk compares bytes (so lower case sorts after
// upper case except at the head); bytes are unsigned (0xC1 after 'z').
INSTANTIATE_TEST_SUITE_P(Casos, OrdenarListaTest,
    ::testing::Values(
        CasoOrden{{"C", "A", "B"}, {"A", "B", "C"}},
        CasoOrden{{"ABD", "abc"}, {"abc", "ABD"}},
        CasoOrden{{"AAA", "abc", "Abd"}, {"AAA", "Abd", "abc"}},
        CasoOrden{{"B", "\xC1rbol", "z"}, {"B", "z", "\xC1rbol"}},
        CasoOrden{{"LOG10", "LOG1", "LOG"}, {"LOG", "LOG1", "LOG10"}},
        CasoOrden{{"X"}, {"X"}},
        CasoOrden{{}, {}}));

// Sorting must bring along the fields of a LOG and hand over its graph chain without duplicating
// it.
TEST(OrdenarLista, LaCopiaConservaElContenidoYSusGraficas)
{
    Documento doc;
    LOG* viejo = Agregar_LOG(*doc, "Uno");
    viejo->Reservado = "Antes";
    viejo->Estado = Estado_Para_Imprimir;
    viejo->Descripcion[1] = "linea";
    Grafica* g = Agregar_Grafica(*viejo, Nueva_Grafica("g"));
    OrdenarLista(*doc);
    // Read again from the head: viejo must not be relied on after the sort.
    LOG* nuevo = doc->PrimerLOG;
    ASSERT_NE(nuevo, nullptr);
    EXPECT_EQ(nuevo->Nombre, "Uno");
    EXPECT_EQ(nuevo->Reservado, "Antes");
    EXPECT_EQ(nuevo->Estado, Estado_Para_Imprimir);
    EXPECT_EQ(nuevo->NumeroGraficas, 1);
    EXPECT_EQ(nuevo->Descripcion[0], "\n");
    EXPECT_EQ(nuevo->Descripcion[1], "linea");
    // The same graph node, not an equal one, so there is still one owner for it.
    EXPECT_EQ(nuevo->PrimeraGrafica, g);
    EXPECT_EQ(nuevo->Siguiente, nullptr);
}

// PosicionMarcador tags the two graphs called "m" so that their order can be told apart after
// sorting.
TEST(OrdenarGraficas, NombresIgualesYTrazaHold)
{
    Documento doc;
    LOG* log = Agregar_LOG(*doc, "L");
    Agregar_Grafica(*log, Nueva_Grafica("m"))->PosicionMarcador = 1;
    Agregar_Grafica(*log, Nueva_Grafica("a"))->PosicionMarcador = 2;
    Agregar_Grafica(*log, Nueva_Grafica("m"))->PosicionMarcador = 3;
    Grafica* conHold = Agregar_Grafica(*log, Nueva_Grafica("b", 11));
    conHold->TrazaHold[7] = 99;
    conHold->Captura.Traza[5] = 42;
    conHold->Vista = "con";
    conHold->Estado = Estado_Para_Excel;
    // The buffer address is saved before the sort, since conHold need not be valid afterwards.
    std::uint8_t* hold = conHold->TrazaHold;

    OrdenarGraficas(*log);

    EXPECT_EQ(Nombres_Graficas(*log), (Nombres{"a", "b", "m", "m"}));
    // An equal name stops the walk, so the later "m" lands before the earlier one.
    std::vector<int> posiciones;
    for (Grafica* g = log->PrimeraGrafica; g; g = g->Siguiente)
        posiciones.push_back(g->PosicionMarcador);
    // 256 belongs to "b", whose position this test does not set. Tags 3 and 1 show the later "m"
    // in front.
    EXPECT_EQ(posiciones, (std::vector<int>{2, 256, 3, 1}));
    Grafica* b = log->PrimeraGrafica->Siguiente;
    EXPECT_EQ(b->TrazaHold, hold); // moved, not copied
    EXPECT_EQ(b->TrazaHold[7], 99);
    EXPECT_EQ(b->Captura.Traza[5], 42);
    EXPECT_EQ(b->Captura.Tipo, 11);
    EXPECT_EQ(b->Vista, "con");
    EXPECT_EQ(b->Estado, Estado_Para_Excel);
}

// Whole names are compared byte by byte; a prefix or another case does not match, and a null
// document gives a null result.
TEST(Seleccionar, BuscaExactoYDistingueMayusculas)
{
    Documento doc;
    LOG* azul = Agregar_LOG(*doc, "Azul");
    Grafica* g1 = Agregar_Grafica(*azul, Nueva_Grafica("G1"));
    EXPECT_EQ(SeleccionarLOG(doc.doc, "Azul"), azul);
    EXPECT_EQ(SeleccionarLOG(doc.doc, "AZUL"), nullptr);
    EXPECT_EQ(SeleccionarLOG(doc.doc, "Azu"), nullptr);
    EXPECT_EQ(SeleccionarGrafica(doc.doc, "Azul", "G1"), g1);
    EXPECT_EQ(SeleccionarGrafica(doc.doc, "Azul", "g1"), nullptr);
    EXPECT_EQ(SeleccionarGrafica(doc.doc, "Rojo", "G1"), nullptr);
    EXPECT_EQ(SeleccionarLOG(nullptr, "Azul"), nullptr);
}

// A missing graph in the first LOG of that name does not end the search: it goes on to the next
// LOG with the same name. When both have the graph, the first one wins.
TEST(Seleccionar, GraficaBajoElSegundoDeDosLOGsConElMismoNombre)
{
    Documento doc;
    LOG* primero = Agregar_LOG(*doc, "L");
    Grafica* comun1 = Agregar_Grafica(*primero, Nueva_Grafica("comun"));
    LOG* segundo = Agregar_LOG(*doc, "L");
    Agregar_Grafica(*segundo, Nueva_Grafica("comun"));
    Grafica* solo2 = Agregar_Grafica(*segundo, Nueva_Grafica("solo2"));

    EXPECT_EQ(SeleccionarLOG(doc.doc, "L"), primero);
    EXPECT_EQ(SeleccionarGrafica(doc.doc, "L", "comun"), comun1);
    EXPECT_EQ(SeleccionarGrafica(doc.doc, "L", "solo2"), solo2);
    // Searches by node address, so it can tell the two LOGs called "L" apart where a name could
    // not.
    EXPECT_EQ(LOG_De_Grafica(doc.doc, solo2), segundo);
    EXPECT_EQ(LOG_De_Grafica(doc.doc, comun1), primero);
    // A graph that hangs from no list.
    Grafica ajena;
    EXPECT_EQ(LOG_De_Grafica(doc.doc, &ajena), nullptr);
}

// LOGs added with state 1 are the chosen ones. They leave the download list and form a new
// document that takes over the download date and time.
TEST(CrearListaDescargada, MueveLosLOGsElegidos)
{
    Documento descarga;
    descarga->FechaDescarga = "07/03/2008";
    descarga->HoraDescarga = "09:41h";
    LOG* a = Agregar_LOG(*descarga, "A", 1);
    Agregar_Grafica(*a, Nueva_Grafica("a1"));
    Agregar_Grafica(*a, Nueva_Grafica("a2"));
    Agregar_Grafica(*Agregar_LOG(*descarga, "B", 0), Nueva_Grafica("b1"));
    LOG* c = Agregar_LOG(*descarga, "C", 1);
    Agregar_Grafica(*c, Nueva_Grafica("c1", 2));

    Lista_Descargada r = CrearListaDescargada(*descarga);
    // The new head is handed to an owner at once, so it is released even if a check fails.
    Documento doc(r.Documento);

    EXPECT_EQ(Nombres_LOGs(*doc), (Nombres{"A", "C"}));
    EXPECT_EQ(doc->PrimerLOG, a);
    // Two graphs under A and one under C; b1 is not counted because B was not chosen.
    EXPECT_EQ(r.TotalGraficas, 3);
    EXPECT_EQ(doc->FechaDescarga, "07/03/2008");
    EXPECT_EQ(doc->HoraDescarga, "09:41h");
    // B stays behind alone, so releasing either list frees each node once.
    EXPECT_EQ(Nombres_LOGs(*descarga), (Nombres{"B"}));
}

// With nothing chosen the result is still a document, with an empty list, and the download keeps
// its LOG.
TEST(CrearListaDescargada, NingunLOGElegido)
{
    Documento descarga;
    Agregar_LOG(*descarga, "A", 0);
    Lista_Descargada r = CrearListaDescargada(*descarga);
    Documento doc(r.Documento);
    EXPECT_EQ(doc->PrimerLOG, nullptr);
    EXPECT_EQ(r.TotalGraficas, 0);
    EXPECT_EQ(Nombres_LOGs(*descarga), (Nombres{"A"}));
}

// The full byte decides, not its low four bits: 0x12 ends in 2 and has no hold trace. The counter
// is an int because a std::uint8_t would wrap before 256 and never end the loop.
TEST(TrazaHold, LaDecideElByteTipoEntero)
{
    for (int tipo = 0; tipo < 256; ++tipo) {
        const bool esperado = tipo == 2 || tipo == 3 || tipo == 10 || tipo == 11;
        EXPECT_EQ(Tiene_Traza_Hold(std::uint8_t(tipo)), esperado) << tipo;
    }
}

TEST(CamposTexto, CortaA19BytesYAcabaEnCero)
{
    char campo[20];
    Copiar_Campo_Texto(campo, std::string(25, 'x'));
    EXPECT_EQ(Texto_Campo(campo, sizeof campo), std::string(19, 'x'));
    // A shorter text over a longer one: reading must stop at its zero and show none of the old x
    // characters.
    Copiar_Campo_Texto(campo, "BADR 26\xBA");
    EXPECT_EQ(Texto_Campo(campo, sizeof campo), "BADR 26\xBA");
    // Eight bytes with no closing zero: the given size has to stop the read.
    const char lleno[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    EXPECT_EQ(Texto_Campo(lleno, sizeof lleno), "ABCDEFGH");
}
