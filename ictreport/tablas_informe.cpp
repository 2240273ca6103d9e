/*
 * Fills the tables of an open report template from the result lists. A template table comes with a
 * title row and one data row of placeholders: the Sustituir functions write the first list entry
 * into that row and add the columns that further branches need, then the Anhadir functions append
 * rows for the remaining entries. Sustituir must therefore run first, because the appended rows
 * write into cells those columns bring. Tables are addressed by position, which shifts with
 * satellite reception and with more than four branches. The satellite BER table is both
 * substituted and extended inside Anhadir_Texto_Lista_BER.
 */
#include "ictreport/tablas_informe.h"

#include <filesystem>

#include "platform/office/word.h"
#include "platform/vcl/inifile.h"
#include "platform/vcl/sysutils.h"

using office::WordDocument;
using office::WordRow;
using office::WordStory;
using office::WordTable;

namespace ictreport {

namespace {

// Stands in for the first entry of an empty list, so that its placeholders are still replaced by
// blanks.
const FilaLista kVacia{};

// Works on the body text only; header placeholders are replaced in Sustituir_Pie. The closing
// brace is part of each marker, so replacing {N_mejor} leaves {N_mejorN} alone.
int Sustituir(WordDocument& doc, const char* marcador, const AnsiString& valor)
{
    return doc.ReplaceAll(WordStory::Main, marcador, valor);
}

// A value placeholder of an empty list or an empty cell becomes a blank.
AnsiString OBlanco(const AnsiString& v)
{
    return v.IsEmpty() ? AnsiString(" ") : v;
}

AnsiString TextoCanal(const FilaLista& f)
{
    return f.Sub(0) + " " + f.Sub(1);
}

// Alternating row shade: the first Siguiente after construction or Reinicia gives grey, the second
// white, and so on.
class Sombra {
public:
    int Siguiente()
    {
        gris_ = !gris_;
        return gris_ ? office::wdColorGray25 : office::wdColorWhite;
    }
    void Reinicia() { gris_ = false; }

private:
    bool gris_ = false;
};

// Cells from index 'desde' on.
void Escribir(WordRow fila, int desde, const std::vector<AnsiString>& textos)
{
    for (std::size_t k = 0; k < textos.size(); ++k)
        fila.Cells(desde + int(k)).SetText(textos[k]);
}

// Rows of a channel list after row 0: a carrier row shaded, its V/A row right
// after it with the shade it takes from the row above.
void AnhadirFilasCanales(WordTable tabla, const Lista& l, const std::function<void(WordRow, const FilaLista&, bool)>& rellena,
                         const Paso& paso)
{
    // Entry 0 already sits in the template's row, so only its V/A partner can still be due. With
    // five entries and pairs starting at 0 and 2, this adds entry 1 without setting a shade, then
    // 2 in grey, 3 right after it and 4 in white.
    std::size_t r = 1;
    if (EsInicioPar(l, 0)) {
        rellena(tabla.AddRow(), l[1], true);
        r = 2;
    }
    Sombra sombra;
    for (; r < l.size(); ++r) {
        if (paso)
            paso();
        WordRow fila = tabla.AddRow();
        fila.SetShading(sombra.Siguiente());
        rellena(fila, l[r], false);
        if (EsInicioPar(l, r)) {
            ++r;
            rellena(tabla.AddRow(), l[r], true);
        }
    }
}

// A group of branches g..h: its value columns are the best outlets, then the
// worst; base + b is a best outlet's sub-item, base + n + b a worst one's.
struct Grupo {
    int g, h, n, base;
    bool espaciado; // the first two titles as "Mejor Toma R1" rather than with a line break
    int Columnas() const { return 2 * (h - g + 1); }
    bool Mejor(int c) const { return c < h - g + 1; }
    int Ramal(int c) const { return g + (Mejor(c) ? c : c - (h - g + 1)); }
    // With n = 6 and base = 3, the second group has g = 5 and h = 6, so four columns: c = 0 and 1
    // read the best outlets at sub-items 8 and 9, c = 2 and 3 the worst at 14 and 15.
    int SubItem(int c) const { return base + (Mejor(c) ? 0 : n) + Ramal(c); }
    AnsiString Titulo(int c) const
    {
        if (n == 1)
            return Mejor(c) ? "Mejor toma" : "Peor toma";
        return AnsiString(Mejor(c) ? "Mejor Toma" : "Peor Toma") + (espaciado && c < 2 ? " R" : "\nR") +
               IntToStr(Ramal(c));
    }
};

Grupo GrupoPrimero(const DatosInforme& d, int base, bool espaciado)
{
    // At most four branches go in the first table; n keeps the full count because in the list the
    // worst outlets start after all the best ones, not after those of this group.
    return Grupo{1, std::min(d.NumRamales, 4), d.NumRamales, base, espaciado};
}
Grupo GrupoSegundo(const DatosInforme& d, int base, bool espaciado)
{
    // Valid from five branches on: with four, h falls below g and there are no columns. Callers
    // test NumRamales first.
    return Grupo{5, d.NumRamales, d.NumRamales, base, espaciado};
}

// Columns 3 on of a group, each with its title and the first row's value.
void AnhadirColumnas(WordTable tabla, const Grupo& gr, const FilaLista& primera)
{
    // The template brings the first two value columns. With one branch these are best and worst;
    // with two or more, the first group has the best of R1 and R2 there, so its worst levels start
    // in added columns.
    for (int c = 2; c < gr.Columnas(); ++c) {
        office::WordColumn col = tabla.AddColumn();
        col.Cells(1).SetText(gr.Titulo(c));
        col.Cells(2).SetText(primera.Sub(gr.SubItem(c)));
    }
}

std::vector<AnsiString> Valores(const Grupo& gr, const FilaLista& f, bool cortados)
{
    std::vector<AnsiString> v;
    for (int c = 0; c < gr.Columnas(); ++c)
        v.push_back(cortados ? Corte(f.Sub(gr.SubItem(c))) : f.Sub(gr.SubItem(c)));
    return v;
}

// Outlets ----------------------------------------------------------------

void SustituirTomas(WordDocument& doc, const Lista& t, const Grupo& gr, const char* const marcadores[7])
{
    const FilaLista& f = t.empty() ? kVacia : t[0];
    Sustituir(doc, marcadores[0], gr.Titulo(0));
    Sustituir(doc, marcadores[1], gr.Titulo(1));
    Sustituir(doc, marcadores[2], OBlanco(f.Caption));
    Sustituir(doc, marcadores[3], f.Sub(0).IsEmpty() ? AnsiString(" ") : TextoCanal(f));
    Sustituir(doc, marcadores[4], OBlanco(f.Sub(3)));
    Sustituir(doc, marcadores[5], OBlanco(f.Sub(gr.SubItem(0))));
    Sustituir(doc, marcadores[6], OBlanco(f.Sub(gr.SubItem(1))));
}

void AnhadirTomas(WordTable tabla, const Lista& t, const Grupo& gr)
{
    AnhadirFilasCanales(tabla, t, [&](WordRow fila, const FilaLista& f, bool va) {
        // Cells 1 to 4 are fixed, so the branch values start at cell 5; a V/A row gets "Pv-Ps" and
        // a frequency with two decimals.
        Escribir(fila, 1, {f.Caption, TextoCanal(f), va ? FrecuenciaVA(f.Sub(3)) : f.Sub(3), va ? "Pv-Ps" : "Pv"});
        Escribir(fila, 5, Valores(gr, f, true));
    }, nullptr);
}

// IF and satellite ---------------------------------------------------------

int TablaFI(const DatosInforme& d, bool segunda)
{
    // Tables in template order. Without satellite: amplifiers, outlets, IF, BER; with it:
    // amplifiers, outlets, BER, IF, satellite BER. Outlets and IF take two tables each from five
    // branches on, so IF is 3, or 4 and 5, without satellite, and 4, or 5 and 6, with it.
    if (segunda)
        return d.Satelite ? 6 : 5;
    return d.Satelite ? (d.NumRamales <= 4 ? 4 : 5) : (d.NumRamales <= 4 ? 3 : 4);
}

bool HayDatosFI(const DatosInforme& d)
{
    // A first entry without a caption counts as no data, as does an empty list; added columns and
    // rows are then both skipped, since the rows would need those columns.
    return !d.FI.empty() && !d.FI[0].Caption.IsEmpty();
}

// Titles, frequency, level(s) and the first two values; the second level is
// the satellite layout's headend output.
void SustituirFI(WordDocument& doc, const DatosInforme& d, const Grupo& gr, const char* const marcadores[7])
{
    const FilaLista& f = d.FI.empty() ? kVacia : d.FI[0];
    Sustituir(doc, marcadores[0], gr.Titulo(0));
    Sustituir(doc, marcadores[1], gr.Titulo(1));
    Sustituir(doc, marcadores[2], HayDatosFI(d) ? f.Caption : AnsiString(" "));
    Sustituir(doc, marcadores[3], OBlanco(f.Sub(0)));
    if (marcadores[4])
        Sustituir(doc, marcadores[4], OBlanco(f.Sub(1)));
    Sustituir(doc, marcadores[5], OBlanco(f.Sub(gr.SubItem(0))));
    Sustituir(doc, marcadores[6], OBlanco(f.Sub(gr.SubItem(1))));
}

void ColumnasFI(WordDocument& doc, const DatosInforme& d, bool segunda)
{
    if (!HayDatosFI(d))
        return;
    // With satellite, sub-item 1 is the headend output, so branch 1 starts at sub-item 2 instead
    // of 1.
    const int base = d.Satelite ? 1 : 0;
    const bool espaciado = d.Satelite;
    AnhadirColumnas(doc.Tables(TablaFI(d, segunda)),
                    segunda ? GrupoSegundo(d, base, espaciado) : GrupoPrimero(d, base, espaciado), d.FI[0]);
}

// BER ----------------------------------------------------------------------

int TablaBERTerrestre(const DatosInforme& d)
{
    return d.Satelite ? (d.NumRamales <= 4 ? 3 : 4) : (d.NumRamales <= 4 ? 4 : 6);
}

AnsiString TituloBER(bool satelite, int n, int r)
{
    if (n == 1)
        return "Peor toma";
    if (satelite)
        return "Peor toma\nR" + IntToStr(r);
    return r == 1 ? AnsiString("PeorToma R1") : "Peor Toma\nR" + IntToStr(r);
}

} // namespace

AnsiString Corte(const AnsiString& nivel)
{
    // Pos counts from 1 and gives 0 when there is no blank. For "63.5 dB" it gives 5 and the first
    // four characters remain; a text without a blank is returned whole.
    const int p = nivel.Pos(" ");
    return p > 0 ? nivel.SubString(1, p - 1) : nivel;
}

AnsiString FrecuenciaVA(const AnsiString& frec)
{
    // "48.5" becomes "48.50"; text that is not a number raises, and the row being written stays
    // incomplete.
    return FormatFloat("0.00", StrToFloat(frec));
}

void Sustituir_Texto_Amplis(WordDocument& doc, const DatosInforme& d)
{
    // The amplifier list is the one that may not be empty; the others leave blanks. The test comes
    // before any replacement, so nothing has been changed here when it raises.
    if (d.Amplis.empty())
        throw Exception("No hay ningún canal en el amplificador de cabecera");
    const FilaLista& f = d.Amplis[0];
    Sustituir(doc, "{Tipo}", f.Caption);
    Sustituir(doc, "{Canal}", TextoCanal(f));
    Sustituir(doc, "{Frec}", f.Sub(3));
    Sustituir(doc, "{Nivel_IN}", Corte(f.Sub(4)));
    Sustituir(doc, "{Nivel_OUT}", f.Sub(5).IsEmpty() ? AnsiString("-") : Corte(f.Sub(5)));
}

void Anhadir_Texto_Amplis(WordDocument& doc, const DatosInforme& d, const Paso& paso)
{
    AnhadirFilasCanales(doc.Tables(1), d.Amplis, [](WordRow fila, const FilaLista& f, bool va) {
        Escribir(fila, 1, {f.Caption, TextoCanal(f), va ? FrecuenciaVA(f.Sub(3)) : f.Sub(3)});
        // Cell 4 is skipped: the texts go to cells 1 to 3 and 5 to 7.
        Escribir(fila, 5, {va ? "Pv-Ps" : "Pv", f.Sub(4), f.Sub(5)});
    }, paso);
}

void Sustituir_Texto_Lista_Tomas(WordDocument& doc, const DatosInforme& d)
{
    static const char* const primera[7] = {"{TitToma1}", "{TitToma2}", "{TipoToma}", "{CanalToma}",
                                           "{FrecToma}", "{Nivel_mejor}", "{Nivel_peor}"};
    static const char* const segunda[7] = {"{TitTomaN1}", "{TitTomaN2}", "{TipoTomaN}", "{CanalTomaN}",
                                           "{FrecTomaN}", "{Nivel_mejorN}", "{Nivel_peorN}"};
    SustituirTomas(doc, d.Tomas, GrupoPrimero(d, 3, false), primera);
    if (d.NumRamales >= 5)
        SustituirTomas(doc, d.Tomas, GrupoSegundo(d, 3, false), segunda);
    if (d.Tomas.empty())
        return;
    AnhadirColumnas(doc.Tables(2), GrupoPrimero(d, 3, false), d.Tomas[0]);
    if (d.NumRamales >= 5)
        AnhadirColumnas(doc.Tables(3), GrupoSegundo(d, 3, false), d.Tomas[0]);
}

void Anhadir_Texto_Lista_Tomas(WordDocument& doc, const DatosInforme& d)
{
    AnhadirTomas(doc.Tables(2), d.Tomas, GrupoPrimero(d, 3, false));
    if (d.NumRamales >= 5)
        AnhadirTomas(doc.Tables(3), d.Tomas, GrupoSegundo(d, 3, false));
}

void Sustituir_Texto_Lista_FI(WordDocument& doc, const DatosInforme& d)
{
    static const char* const primera[7] = {"{TitFI1}", "{TitFI2}", "{FI}", "{Nivel_simul}", nullptr,
                                           "{N_mejor}", "{N_peor}"};
    static const char* const segunda[7] = {"{TitFIN1}", "{TitFIN2}", "{FIN}", "{Nivel_simulN}", nullptr,
                                           "{N_mejorN}", "{N_peorN}"};
    SustituirFI(doc, d, GrupoPrimero(d, 0, false), primera);
    if (d.NumRamales >= 5)
        SustituirFI(doc, d, GrupoSegundo(d, 0, false), segunda);
    ColumnasFI(doc, d, false);
    if (d.NumRamales >= 5)
        ColumnasFI(doc, d, true);
}

void Sustituir_Texto_Lista_FI_SAT(WordDocument& doc, const DatosInforme& d)
{
    static const char* const primera[7] = {"{TitFI1}", "{TitFI2}", "{FI}", "{Nivel_entrada}", "{Nivel_salida}",
                                           "{N_mejor}", "{N_peor}"};
    static const char* const segunda[7] = {"{TitFIN1}", "{TitFIN2}", "{FIN}", "{Nivel_entradaN}",
                                           "{Nivel_salidaN}", "{N_mejorN}", "{N_peorN}"};
    // Base 1 and the spaced titles must agree with what ColumnasFI derives from d.Satelite, or the
    // added columns would not continue the first two.
    SustituirFI(doc, d, GrupoPrimero(d, 1, true), primera);
    ColumnasFI(doc, d, false);
    if (d.NumRamales < 5)
        return;
    SustituirFI(doc, d, GrupoSegundo(d, 1, true), segunda);
    ColumnasFI(doc, d, true);
}

void Anhadir_Texto_Lista_FI(WordDocument& doc, const DatosInforme& d)
{
    if (!HayDatosFI(d))
        return;
    const int base = d.Satelite ? 1 : 0;
    // Shared by both tables through the lambda. With four entries the first table gets grey,
    // white, grey, so without satellite the second begins in white.
    Sombra sombra;
    auto filas = [&](bool segunda) {
        const Grupo gr = segunda ? GrupoSegundo(d, base, d.Satelite) : GrupoPrimero(d, base, d.Satelite);
        WordTable tabla = doc.Tables(TablaFI(d, segunda));
        for (std::size_t i = 1; i < d.FI.size(); ++i) {
            const FilaLista& f = d.FI[i];
            WordRow fila = tabla.AddRow();
            fila.SetShading(sombra.Siguiente());
            std::vector<AnsiString> celdas{f.Caption, f.Sub(0)};
            if (d.Satelite)
                celdas.push_back(f.Sub(1));
            for (const AnsiString& v : Valores(gr, f, false))
                celdas.push_back(v);
            Escribir(fila, 1, celdas);
        }
    };
    filas(false);
    if (d.NumRamales >= 5) {
        // The satellite table starts its shades afresh; the IF table carries on.
        if (d.Satelite)
            sombra.Reinicia();
        filas(true);
    }
}

void Sustituir_Texto_Lista_BER(WordDocument& doc, const DatosInforme& d)
{
    const FilaLista& f = d.BER.empty() ? kVacia : d.BER[0];
    // Here the frequency is sub-item 0 and branch r is sub-item r. All branches share one table,
    // so the columns run to NumRamales without a split at four.
    const bool datos = !f.Sub(0).IsEmpty();
    Sustituir(doc, "{TitBER1}", TituloBER(false, d.NumRamales, 1));
    Sustituir(doc, "{F_BER}", OBlanco(f.Sub(0)));
    Sustituir(doc, "{BER}", OBlanco(f.Sub(1)));
    if (!datos)
        return;
    WordTable tabla = doc.Tables(TablaBERTerrestre(d));
    for (int r = 2; r <= d.NumRamales; ++r) {
        office::WordColumn col = tabla.AddColumn();
        col.Cells(1).SetText(TituloBER(false, d.NumRamales, r));
        col.Cells(2).SetText(f.Sub(r));
    }
}

void Anhadir_Texto_Lista_BER(WordDocument& doc, const DatosInforme& d)
{
    const int n = d.NumRamales;
    auto filas = [&](WordTable tabla, const Lista& l, bool satelite) {
        Sombra sombra;
        for (std::size_t i = 1; i < l.size(); ++i) {
            WordRow fila = tabla.AddRow();
            fila.SetShading(sombra.Siguiente());
            std::vector<AnsiString> celdas{satelite ? l[i].Caption : l[i].Sub(0)};
            // The satellite list keeps its frequency in the caption, so its branches begin one
            // sub-item earlier.
            for (int r = 1; r <= n; ++r)
                celdas.push_back(l[i].Sub(satelite ? r - 1 : r));
            Escribir(fila, 1, celdas);
        }
    };
    if (!d.BER.empty() && !d.BER[0].Sub(0).IsEmpty())
        filas(doc.Tables(TablaBERTerrestre(d)), d.BER, false);
    if (!d.Satelite)
        return;
    Sustituir(doc, "{TitBER_Sat_1}", TituloBER(true, n, 1));
    if (d.BER_sat.empty() || d.BER_sat[0].Caption.IsEmpty()) {
        Sustituir(doc, "{FrecSat}", " ");
        Sustituir(doc, "{BER_Sat}", " ");
        return;
    }
    const FilaLista& f = d.BER_sat[0];
    Sustituir(doc, "{FrecSat}", f.Caption);
    Sustituir(doc, "{BER_Sat}", f.Sub(0));
    WordTable tabla = doc.Tables(n <= 4 ? 5 : 7);
    for (int r = 2; r <= n; ++r) {
        office::WordColumn col = tabla.AddColumn();
        col.Cells(1).SetText(TituloBER(true, n, r));
        col.Cells(2).SetText(f.Sub(r - 1));
    }
    // The rows come last because they fill the columns just added; the terrestrial columns were
    // added in Sustituir_Texto_Lista_BER.
    filas(tabla, d.BER_sat, true);
}

void Sustituir_Pie(WordDocument& doc, const std::string& configuracion, const std::string& logo)
{
    const TIniFile ini(configuracion);
    for (int i = 1; i <= 5; ++i) {
        const AnsiString clave = "Linea" + IntToStr(i);
        doc.ReplaceAll(WordStory::PrimaryHeader, "{" + clave + "}", ini.ReadString("DATOS EMPRESA", clave, ""));
    }
    std::error_code ec;
    // With the error code, exists returns false instead of throwing, and a path that cannot be
    // checked leaves the report without a logo.
    if (!logo.empty() && std::filesystem::exists(logo, ec))
        doc.AddPicture(logo, 0, -65, 90, 62, WordStory::PrimaryFooter);
}

} // namespace ictreport
