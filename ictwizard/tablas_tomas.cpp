// Step 5: the best and worst outlet of each branch copied into the outlet, IF
// and BER lists with their marks, and the automatic suggestion for a LOG.
#include "ictwizard/tablas_tomas.h"

#include "ictwizard/tablas_filas.h"
#include "ictwizard/tablas_fuente.h"
#include "ictwizard/tablas_limites.h"
#include "ictwizard/unit_medidas.h"

TListItem* Buscar_Fila_BER(TListView* ber, const Fila_Fuente& s);

namespace {

// Sub-item indices of ListaTomas, one less than the column numbers: "Canal" is column 1 and so
// sub-item 0.
constexpr int T_Canal = 0, T_Banda = 1, T_TipoMedida = 2, T_FrecPort = 3;

// Writes the value into column k of every outlet row of this kind that stands for
// the source row, each with the mark `marca` gives for it.
template <class Marcar>
void Escribir_Tomas(TListView* tomas, const Fila_Fuente& s, const char* tipo, int k, Marcar marca)
{
    for (int i = 0; i < tomas->Items->Count; ++i) {
        TListItem* f = tomas->Items->Item(i);
        if (Celda(f, T_TipoMedida) == tipo && Mismo_Canal(s, Celda(f, T_Canal), Celda(f, T_FrecPort)))
            Poner_Celda(f, k, s.Valor, marca(f));
    }
}

void Escribir_FI(TListView* fi, const Fila_Fuente& s, int k)
{
    const int marca = Marca_Nivel(s.Es("Potencia") ? Limite::FI_Potencia : Limite::FI_Nivel, s.Valor);
    for (int i = 0; i < fi->Items->Count; ++i)
        if (TListItem* f = fi->Items->Item(i); f->Caption == s.Frecuencia)
            Poner_Celda(f, k, s.Valor, marca);
}

} // namespace

// The amplifier input's V/A of the outlet row's channel: its "Entrada", or "".
AnsiString TVentanaMedidas::Referencia_VA(const TListItem* toma) const
{
    // The "" returned when no amplifier row agrees does not read as a number, so Marca_VA leaves
    // an in-range value without a mark.
    for (int i = 0; i < ListaAmplis->Items->Count; ++i) {
        const TListItem* a = ListaAmplis->Items->Item(i);
        if (a->Caption == toma->Caption && Celda(a, 0) == Celda(toma, T_Canal) && Celda(a, 1) == Celda(toma, T_Banda) &&
            Celda(a, 2) == "V/A")
            return Celda(a, 4);
    }
    return "";
}

// Copies the measurements in ListView1 into the cells of the branch named by the menu item, then
// records which kind of outlet has been chosen. Outlet and IF rows must exist already, for values
// without a matching row are dropped; BER rows are created here on demand.
void TVentanaMedidas::Marcar_Toma(TObject* Sender, bool peor)
{
    const int n = Ramal_De(Sender);
    const int N = NumRamales;
    // With N = 2, a best outlet for branch 3 would land on sub-item 6, the worst outlet of branch
    // 1, hence the exit before anything is written.
    if (n < 1 || n > N)
        return;
    Preparar_Marcas(ListaTomas, ImageList1);
    Preparar_Marcas(ListaFI, ImageList1);
    if (peor) {
        Preparar_Marcas(ListaBER, ImageList1);
        Preparar_Marcas(ListaBER_sat, ImageList1);
    }
    // With N = 2 and n = 1 the best goes to sub-item 4 and the worst to 6, which are columns 5 and
    // 7 as Columnas_Ramales lays them out.
    const int kTomas = peor ? 3 + N + n : 3 + n;
    // The satellite layout has one more column before the branches: with N = 2 and n = 1 the worst
    // goes to sub-item 4 instead of 3.
    const int kFI = (Satelite ? 1 : 0) + (peor ? N + n : n);
    const std::vector<Fila_Fuente> fuente = Leer_Fuente(ListView1);

    for (const Fila_Fuente& s : fuente) {
        if (s.Es("Nivel"))
            Escribir_Tomas(ListaTomas, s, "Nivel C", kTomas,
                           [&](TListItem*) { return Marca_Nivel(Limite::Nivel_Analogico, s.Valor); });
        // A "Nivel" reading inside the FM band can fill both a "Nivel C" row and a "Radio FM" row,
        // since the two calls look at different row kinds.
        if (s.Es("Radio FM") || (s.Es("Nivel") && s.ConFrecuencia && En_Banda_FM(s.F, !peor)))
            Escribir_Tomas(ListaTomas, s, "Radio FM", kTomas,
                           [&](TListItem*) { return Marca_Nivel(Limite::Radio_FM, s.Valor); });
        if (Satelite && s.En_FI())
            Escribir_FI(ListaFI, s, kFI);
    }
    for (const Fila_Fuente& s : fuente)
        if (s.Es("V/A"))
            Escribir_Tomas(ListaTomas, s, "V/A", kTomas,
                           [&](TListItem* f) { return Marca_VA(s.Valor, Referencia_VA(f)); });
    for (const Fila_Fuente& s : fuente)
        if (s.Es("Potencia"))
            Escribir_Tomas(ListaTomas, s, "Potencia", kTomas, [&](TListItem* f) {
                const bool dab = Celda(f, T_Banda).Pos("DAB") > 0;
                return Marca_Nivel(dab ? Limite::Potencia_DAB : Limite::Potencia_Digital, s.Valor);
            });
    if (peor)
        for (const Fila_Fuente& s : fuente) {
            if (!s.Es("vBER COFDM") && !s.Es("BER QAM"))
                continue;
            TListItem* f = Buscar_Fila_BER(ListaBER, s);
            // The branches share a row: the first to bring a channel creates it with N blanks, and
            // later ones fill their own cell. The frequency takes sub-item 0, so branch n is
            // sub-item n.
            if (!f)
                f = Nueva_Fila(ListaBER, s.Canal, {s.Frecuencia}, N);
            Poner_Celda(f, n, s.Valor, Marca_BER(s.Valor));
        }
    if (!Satelite) {
        for (const Fila_Fuente& s : fuente)
            if (s.Es_Nivel_O_Potencia())
                Escribir_FI(ListaFI, s, kFI);
    } else if (peor) {
        for (const Fila_Fuente& s : fuente) {
            if (!s.Es("vBER QPSK"))
                continue;
            TListItem* f = Buscar_Fila(ListaBER_sat, -1, s.Frecuencia);
            if (!f)
                f = Nueva_Fila(ListaBER_sat, s.Frecuencia, {}, N);
            // The frequency is the caption here rather than a sub-item, so branch n sits one cell
            // earlier than in ListaBER.
            Poner_Celda(f, n - 1, s.Valor, Marca_BER(s.Valor));
        }
    }

    Etiquetar_Seleccionado((peor ? "/ Peor toma_R" : "/ Mejor toma_R") + IntToStr(n));
    (peor ? PeorTomaMarcada : MejorTomaMarcada) = true;
    // Both kinds of outlet must be named before the report: the tags in the tree
    // say so, also after a step back has taken some away.
    if (MejorTomaMarcada && PeorTomaMarcada && Estado_Asistente() == Estado::Paso5)
        Poner_Siguiente();
}

void TVentanaMedidas::MejorToma(TObject* Sender)
{
    Marcar_Toma(Sender, false);
}

void TVentanaMedidas::PeorToma(TObject* Sender)
{
    Marcar_Toma(Sender, true);
}

// ---- automatic best and worst outlet

Mejor_Peor Buscar_Mejor_Peor(const std::vector<std::vector<std::uint16_t>>& valores)
{
    Mejor_Peor r;
    if (valores.empty())
        return r;
    r.Mejor = r.Peor = 0;
    const std::vector<std::uint16_t>* mejor = &valores[0];
    const std::vector<std::uint16_t>* peor = &valores[0];
    // Values are compared by position. With {60, 50, 40, 30} first and {55, 45, 42, 30} second the
    // threshold is 2: one value is above the best and two are below the worst, so the second
    // becomes the worst and the first stays the best.
    for (std::size_t i = 1; i < valores.size(); ++i) {
        const std::vector<std::uint16_t>& w = valores[i];
        // Only the positions both outlets have are compared.
        const std::size_t km = std::min(w.size(), mejor->size());
        const std::size_t kp = std::min(w.size(), peor->size());
        int m = 0, l = 0;
        for (std::size_t t = 0; t < w.size(); ++t) {
            // A value above the best is not also counted against the worst, and the best is tested
            // first below, so a candidate replaces at most one of the two.
            const bool mayor = t < km && w[t] > (*mejor)[t];
            if (mayor)
                ++m;
            else if (t < kp && w[t] < (*peor)[t])
                ++l;
        }
        if (m >= int(km / 2)) {
            r.Mejor = int(i);
            mejor = &w;
        } else if (l >= int(kp / 2)) {
            r.Peor = int(i);
            peor = &w;
        }
    }
    return r;
}

std::vector<std::uint16_t> Valores_Comparables(const Registro& r)
{
    std::vector<std::uint16_t> v;
    for (int i = 0; i < r.NumMedidas && i < Max_Medidas_Registro; ++i)
        switch (r.Medidas[i].TipoMedida) {
        case 1: case 2: case 5: case 11: case 15: case 20: case 21: v.push_back(r.Medidas[i].Valor); break;
        default: break;
        }
    return v;
}

// Suggests the best and worst outlet of the selected LOG. Registers are found by the LOG's name,
// which has to be recovered from the node's tagged text; ComboBox_RamalChange therefore writes the
// branch tag before calling this.
void TVentanaMedidas::BitBtn3Click(TObject*)
{
    TTreeNode* log = ListaRegistros->Selected;
    if (!log)
        return;
    const AnsiString texto = log->Text;
    const AnsiString guardado = Nombre_Nodo(log);
    const int inicio = Inicio_Marcas(texto, guardado);
    const int p = Marcas(texto, guardado).Pos("_Ramal");
    // For "LOG1_Ramal2" with the stored name "LOG1", inicio is 5 and p is 1, so 4 characters are
    // taken: "LOG1". Searching only behind the stored name leaves a "_Ramal" inside that name
    // alone.
    const AnsiString nombre = p > 0 ? texto.SubString(1, inicio + p - 2) : AnsiString();
    if (log->Count == 1) {
        TTreeNode* toma = log->Item(0);
        toma->Text = toma->Text + "_M.T._P.T.";
        return;
    }
    std::vector<int> candidatos;
    std::vector<std::vector<std::uint16_t>> valores;
    for (int i = 0; i < NumRegistros && i < int(Registros.size()); ++i) {
        const Registro& r = Registros[std::size_t(i)];
        if (Texto_Campo(r.NombreLOG) != nombre)
            continue;
        if (r.IndiceNodo < 0 || r.IndiceNodo >= ListaRegistros->Items->Count)
            continue;
        TTreeNode* nodo = ListaRegistros->Items->Item(r.IndiceNodo);
        const AnsiString t = Marcas(nodo->Text, Texto_Campo(r.NombreToma));
        // A register whose node already carries one of these marks is taken and does not compete.
        if (t.Pos("/ IN") > 0 || t.Pos("/ OUT") > 0 || t.Pos("/ SIM") > 0)
            continue;
        // The two vectors grow together, so a position returned by Buscar_Mejor_Peor is also an
        // index into candidatos.
        candidatos.push_back(i);
        valores.push_back(Valores_Comparables(r));
    }
    const Mejor_Peor mp = Buscar_Mejor_Peor(valores);
    if (mp.Mejor < 0)
        return;   // no outlet of the LOG is free to compare: nothing is suggested
    Registro& mejor = Registros[std::size_t(candidatos[std::size_t(mp.Mejor)])];
    Registro& peor = Registros[std::size_t(candidatos[std::size_t(mp.Peor)])];
    mejor.TipoRegistro = Registro_Mejor_Toma;
    peor.TipoRegistro = Registro_Peor_Toma;
    TTreeNode* nodoMejor = ListaRegistros->Items->Item(mejor.IndiceNodo);
    nodoMejor->Text = nodoMejor->Text + "_M.T.";
    // Read after the first tag is written: when a single candidate is both, its text ends in
    // "_M.T._P.T.".
    TTreeNode* nodoPeor = ListaRegistros->Items->Item(peor.IndiceNodo);
    nodoPeor->Text = nodoPeor->Text + "_P.T.";
}
