/*
 * Turns a DatosInforme into two XML texts and saves each one under a name the user picks.
 * XmlTerrestre and XmlSegundo run the Escribe functions in document order over one EscritorXml,
 * which gathers the text in memory, so a file is written only from a complete text. Cells are
 * addressed by sub-item number, and a cell the row lacks comes out as an empty element.
 * ExportarFenitel finishes the first file before it asks for the second.
 */
#include "ictreport/fenitel.h"

#include <filesystem>
#include <system_error>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/savefile.h"
#include "platform/vcl/sysutils.h"

namespace ictreport {

namespace {

// The importer is promised UTF-8: plain content is escaped, and a "]]>" inside
// a value is split so that the CDATA section cannot end early.
std::string Escapar(const AnsiString& v)
{
    std::string out;
    for (char c : v.str()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    // The conversion can come last because the escapes are pure ASCII, which reads the same in
    // both encodings.
    return Cp1252ToUtf8(out);
}

std::string Cdata(const AnsiString& v)
{
    std::string s = v.str(), out;
    for (std::size_t p = 0;;) {
        std::size_t q = s.find("]]>", p);
        if (q == std::string::npos) {
            out += s.substr(p);
            break;
        }
        // The two brackets stay in the first section and the ">" opens the next. A value "a]]>b"
        // becomes "a]]]]><![CDATA[>b", which a parser joins back into "a]]>b".
        out += s.substr(p, q - p) + "]]]]><![CDATA[>";
        p = q + 3;
    }
    return "<![CDATA[" + Cp1252ToUtf8(out) + "]]>";
}

// Appends lines to one growing string. It keeps no stack of open tags: the caller passes the depth
// each time and must pair each Abre with its Cierra. Tag names go out unescaped, values through
// Escapar or Cdata.
class EscritorXml {
public:
    // GuardaLinea: depth TABs, the text, CR LF.
    void GuardaLinea(const std::string& texto, int profundidad)
    {
        out_.append(std::size_t(profundidad), '\t');
        out_ += texto;
        out_ += "\r\n";
    }
    void Abre(const char* tag, int p) { GuardaLinea(std::string("<") + tag + ">", p); }
    void Cierra(const char* tag, int p) { GuardaLinea(std::string("</") + tag + ">", p); }
    void Valor(const char* tag, const AnsiString& v, int p)
    {
        GuardaLinea(std::string("<") + tag + ">" + Escapar(v) + "</" + tag + ">", p);
    }
    void ValorCdata(const char* tag, const AnsiString& v, int p)
    {
        GuardaLinea(std::string("<") + tag + ">" + Cdata(v) + "</" + tag + ">", p);
    }
    void Declaracion() { GuardaLinea("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0); }
    const std::string& Texto() const { return out_; }

private:
    std::string out_;
};

// Lives as long as the program, so Pareja can hand out a reference to it.
const FilaLista kFilaVacia{};

// The V/A row of the carrier row r, or an empty row when it has none.
const FilaLista& Pareja(const Lista& l, std::size_t r)
{
    // The result may point into l, so the list must stay unchanged while the reference is in use.
    return EsInicioPar(l, r) ? l[r + 1] : kFilaVacia;
}

// One RAMAL per branch, branch 1 first; valores writes the branch's values.
template <class F>
void Ramales(EscritorXml& x, int n, int p, bool mejor, F valores)
{
    // The values from the callback come before the branch names, and they belong at depth p + 2,
    // which callers pass as a literal: 5 for p = 3, 4 for p = 2. With n below 1 an empty RAMALES
    // element remains.
    x.Abre("RAMALES", p);
    for (int b = 1; b <= n; ++b) {
        x.Abre("RAMAL", p + 1);
        valores(b);
        // The BER lists hold one value per branch, written as the worst one, so their callers pass
        // false and no name for a best value appears.
        if (mejor)
            x.Valor("NOMBRE_MEJOR", IntToStr(b), p + 2);
        x.Valor("NOMBRE_PEOR", IntToStr(b), p + 2);
        x.Cierra("RAMAL", p + 1);
    }
    x.Cierra("RAMALES", p);
}

void Escribe_Cabecera(EscritorXml& x, const DatosInforme& d)
{
    const Lista& a = d.Amplis;
    x.Abre("SENALESRF", 0);
    x.Abre("TELEVISION_ANALOGICA_RF", 1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // V/A rows are skipped here as well; their values are written with the carrier they
        // follow.
        if (!EsFilaNivelC(a[i]))
            continue;
        // Without a V/A partner s is the empty row, so the sound frequency and the PV-PS elements
        // are still written, but empty.
        const FilaLista& s = Pareja(a, i);
        x.Abre("SENALRFA", 2);
        x.Valor("CANAL", a[i].Sub(0), 3);
        x.Valor("BANDA", a[i].Sub(1), 3);
        x.Valor("FRECUENCIA_PV_EMISOR", a[i].Sub(3), 3);
        x.Valor("FRECUENCIA_PS_EMISOR", s.Sub(3), 3);
        x.Valor("NOMBRE_EMISION", "", 3);
        x.ValorCdata("PV_ENTRADA", a[i].Sub(4), 3);
        x.ValorCdata("PV_SALIDA", a[i].Sub(5), 3);
        x.ValorCdata("PV-PS_ENTRADA", s.Sub(4), 3);
        x.ValorCdata("PV-PS_SALIDA", s.Sub(5), 3);
        x.Cierra("SENALRFA", 2);
    }
    x.Cierra("TELEVISION_ANALOGICA_RF", 1);
    x.Abre("TELEVISION_DIGITAL_RF", 1);
    // A second pass over the same list, so the digital channels form their own block wherever
    // their rows stand.
    for (const FilaLista& f : a) {
        if (f.Caption != "Digital")
            continue;
        x.Abre("SENALRFD", 2);
        x.Valor("CANAL", f.Sub(0), 3);
        x.Valor("BANDA", f.Sub(1), 3);
        x.Valor("FRECUENCIA_PORTADORA_EMISOR", f.Sub(3), 3);
        x.Valor("NOMBRE_EMISION", "", 3);
        x.ValorCdata("FC_ENTRADA", f.Sub(4), 3);
        x.ValorCdata("FC_SALIDA", f.Sub(5), 3);
        x.Cierra("SENALRFD", 2);
    }
    x.Cierra("TELEVISION_DIGITAL_RF", 1);
    x.Cierra("SENALESRF", 0);
}

// The carrier rows are chosen as in SENALESRF, wherever they stand in the
// list, so that analogue channels after digital rows are neither lost nor mixed.
void Escribe_SenalesTerrestresUsuario(EscritorXml& x, const DatosInforme& d)
{
    const Lista& t = d.Tomas;
    const int n = d.NumRamales;
    x.Abre("SENALESUSUARIOA", 0);
    x.Abre("TELEVISION_ANALOGICA_A", 1);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!EsFilaNivelC(t[i]))
            continue;
        const FilaLista& f = t[i];
        const FilaLista& s = Pareja(t, i);
        x.Abre("SENALAA", 2);
        x.Valor("CANAL", f.Sub(0), 3);
        x.Valor("PV", f.Sub(3), 3);
        x.Valor("PV-PS", s.Sub(3), 3);
        Ramales(x, n, 3, true, [&](int b) {
            // The best values of all branches come first, then the worst ones. With n = 2, branch
            // 1 takes sub-items 4 and 6 and branch 2 takes 5 and 7.
            x.ValorCdata("VALOR_MEJOR1", f.Sub(3 + b), 5);
            x.ValorCdata("VALOR_PEOR1", f.Sub(3 + n + b), 5);
            x.ValorCdata("VALOR_MEJOR2", s.Sub(3 + b), 5);
            x.ValorCdata("VALOR_PEOR2", s.Sub(3 + n + b), 5);
        });
        x.Cierra("SENALAA", 2);
    }
    x.Cierra("TELEVISION_ANALOGICA_A", 1);
    // The depth starts again at 0, which changes only the TABs: the element still lies inside
    // SENALESUSUARIOA, closed after it.
    x.Abre("TELEVISION_DIGITAL_A", 0);
    for (const FilaLista& f : t) {
        if (f.Caption != "Digital")
            continue;
        x.Abre("SENALAD", 1);
        x.Valor("CANAL", f.Sub(0), 2);
        x.Valor("FC", f.Sub(3), 2);
        Ramales(x, n, 2, true, [&](int b) {
            x.ValorCdata("VALOR_MEJOR1", f.Sub(3 + b), 4);
            x.ValorCdata("VALOR_PEOR1", f.Sub(3 + n + b), 4);
        });
        x.Cierra("SENALAD", 1);
    }
    x.Cierra("TELEVISION_DIGITAL_A", 0);
    x.Cierra("SENALESUSUARIOA", 0);
}

void Escribe_BERTerrestre(EscritorXml& x, const DatosInforme& d)
{
    x.Abre("BER_TERRENAL", 0);
    for (const FilaLista& f : d.BER) {
        x.Abre("SENALBER", 1);
        x.Valor("FRECUENCIA", f.Sub(0), 2);
        // Sub-item 0 is the frequency, so branch b stands at sub-item b.
        Ramales(x, d.NumRamales, 2, false, [&](int b) { x.ValorCdata("VALOR_PEOR1", f.Sub(b), 4); });
        x.Cierra("SENALBER", 1);
    }
    x.Cierra("BER_TERRENAL", 0);
}

void Escribe_SenalesSateliteUsuario(EscritorXml& x, const DatosInforme& d)
{
    // Writes nothing without satellite; Escribe_SenalesFIUsuario has the opposite test, so the FI
    // list is read with one column layout or the other, never both.
    if (!d.Satelite)
        return;
    const int n = d.NumRamales;
    x.Abre("NIVELESAMPLI", 0);
    for (const FilaLista& f : d.FI) {
        x.Abre("SENALAM", 1);
        x.Valor("FRECUENCIA", f.Caption, 2);
        x.Valor("NIVEL_ENTRADA", f.Sub(0), 2);
        x.Valor("NIVEL_SALIDA", f.Sub(1), 2);
        Ramales(x, n, 2, true, [&](int b) {
            // Input and output level fill sub-items 0 and 1, so the branches start at 2. With n =
            // 2, branch 1 takes 2 and 4, branch 2 takes 3 and 5.
            x.ValorCdata("VALOR_MEJOR1", f.Sub(1 + b), 4);
            x.ValorCdata("VALOR_PEOR1", f.Sub(1 + n + b), 4);
        });
        x.Cierra("SENALAM", 1);
    }
    x.Cierra("NIVELESAMPLI", 0);
    x.Abre("BER_SATELITE", 0);
    for (const FilaLista& f : d.BER_sat) {
        x.Abre("SENALBER_S", 1);
        x.Valor("FRECUENCIA", f.Caption, 2);
        // Here the frequency is the caption, not a sub-item, so branch 1 starts at sub-item 0, one
        // less than in the terrestrial BER list.
        Ramales(x, n, 2, false, [&](int b) { x.ValorCdata("VALOR_PEOR1", f.Sub(b - 1), 4); });
        x.Cierra("SENALBER_S", 1);
    }
    x.Cierra("BER_SATELITE", 0);
}

void Escribe_SenalesFIUsuario(EscritorXml& x, const DatosInforme& d)
{
    if (d.Satelite)
        return;
    const int n = d.NumRamales;
    x.Abre("SENALESUSUARIOB", 0);
    for (const FilaLista& f : d.FI) {
        x.Abre("SENALAB", 1);
        x.Valor("FRECUENCIA", f.Caption, 2);
        x.Valor("NIVEL_SALIDA", f.Sub(0), 2);
        Ramales(x, n, 2, true, [&](int b) {
            // This layout has a single level before the branches, so they start at sub-item 1.
            // With n = 2, branch 1 takes 1 and 3, branch 2 takes 2 and 4.
            x.ValorCdata("VALOR_MEJOR1", f.Sub(b), 4);
            x.ValorCdata("VALOR_PEOR1", f.Sub(n + b), 4);
        });
        x.Cierra("SENALAB", 1);
    }
    x.Cierra("SENALESUSUARIOB", 0);
}

enum class Pedido { Elegido, Cancelado };

// Notice, dialog and overwrite question, again for the same file on No.
Pedido PedirFichero(TSaveDialog* dlg, const AnsiString& aviso, const AnsiString& titulo, std::string& nombre)
{
    for (;;) {
        Application->MessageBox(aviso, "Información", MB_OK | MB_ICONINFORMATION);
        dlg->Title = titulo;
        // A cancelled dialog and an empty file name both end as an empty string, and so as
        // Cancelado.
        nombre = dlg->Execute() ? std::string(dlg->FileName) : std::string();
        if (nombre.empty())
            return Pedido::Cancelado;
        std::error_code ec;
        // The error code form does not throw on a file system error; it returns false and the name
        // is accepted, so a bad path shows up when Escribir tries to write.
        if (!std::filesystem::exists(nombre, ec))
            return Pedido::Elegido;
        if (Application->MessageBox("Ya existe un archivo con ese nombre.\n¿Desea sustituirlo?", "Aviso",
                                    MB_YESNO | MB_ICONWARNING) == IDYES)
            return Pedido::Elegido;
    }
}

bool Escribir(const std::string& nombre, const std::string& bytes)
{
    if (EscribirFicheroSeguro(nombre, bytes))
        return true;
    // The path is held as UTF-8, so it is converted before it joins the message text.
    Application->MessageBox("No se ha podido escribir el fichero\n" + FromUtf8(nombre), "Error",
                            MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

bool EscribirFicheroSeguro(const std::string& path, const std::string& bytes)
{
    return WriteFileAtomically(path, bytes);
}

std::string XmlTerrestre(const DatosInforme& d)
{
    EscritorXml x;
    x.Declaracion();
    x.Abre("CAPTACION_Y_DISTRIBUCION_TERRENAL", 0);
    Escribe_Cabecera(x, d);
    Escribe_SenalesTerrestresUsuario(x, d);
    Escribe_BERTerrestre(x, d);
    x.Cierra("CAPTACION_Y_DISTRIBUCION_TERRENAL", 0);
    return x.Texto();
}

std::string XmlSegundo(const DatosInforme& d)
{
    EscritorXml x;
    x.Declaracion();
    // With satellite the blocks share a common root element; without it SENALESUSUARIOB is itself
    // the root.
    if (d.Satelite) {
        x.Abre("CAPTACION_Y_DISTRIBUCION_SATELITE", 0);
        Escribe_SenalesSateliteUsuario(x, d);
        x.Cierra("CAPTACION_Y_DISTRIBUCION_SATELITE", 0);
    } else {
        Escribe_SenalesFIUsuario(x, d);
    }
    return x.Texto();
}

void ExportarFenitel(const DatosInforme& d, TSaveDialog* SaveDialog2)
{
    std::string nombre;
    // A cancel at the first file ends the command silently, without the second question or the
    // final message.
    if (PedirFichero(SaveDialog2, "Por favor introduzca el nombre\ndel fichero xml correspondiente a banda terrestre",
                     "Nombre del fichero xml correspondiente a la banda terrestre", nombre) == Pedido::Cancelado)
        return;
    if (!Escribir(nombre, XmlTerrestre(d)))
        return;
    // ExportarFenitelSatelite: a cancel here still ends with the final message.
    if (PedirFichero(SaveDialog2, "Por favor introduzca el nombre\ndel fichero xml correspondiente a banda satélite",
                     "Nombre del fichero xml correspondiente a la banda satélite", nombre) == Pedido::Elegido &&
        !Escribir(nombre, XmlSegundo(d)))
        return;
    // Also shown when only the terrestrial file was written. If the second write fails, the first
    // file stays on disk and this message is left out.
    ShowMessage("Finalizada la exportación a XML");
}

} // namespace ictreport
