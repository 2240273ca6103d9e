// Steps 2, 3 and 4: the headend amplifier's input and output, and the IF
// simulator, written into the result lists from the selected outlet's measurements.
#include "ictwizard/tablas_filas.h"
#include "ictwizard/tablas_fuente.h"
#include "ictwizard/tablas_limites.h"
#include "ictwizard/unit_medidas.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/sysutils.h"

namespace {

// Amplifier-table columns (sub-items).
constexpr int A_Canal = 0, A_Banda = 1, A_TipoMedida = 2, A_FrecPort = 3, A_Entrada = 4, A_Salida = 5;

// The first amplifier row of this kind that stands for the source row.
TListItem* Fila_Ampli(TListView* amplis, const Fila_Fuente& s, const char* tipoMedida, bool porFrecuencia)
{
    // Sub-items are compared as text, so a frequency match needs the same spelling: "98.10" does
    // not find "98.1".
    for (int i = 0; i < amplis->Items->Count; ++i) {
        TListItem* f = amplis->Items->Item(i);
        if (Celda(f, A_TipoMedida) != tipoMedida)
            continue;
        if (porFrecuencia ? Celda(f, A_FrecPort) == s.Frecuencia : Mismo_Canal(s, Celda(f, A_Canal), Celda(f, A_FrecPort)))
            return f;
    }
    return nullptr;
}

// Text of the sound carrier that goes with a picture carrier, 5.5 MHz above it: 203.25 gives
// "208.75". It stands in the V/A rows until a measured frequency replaces it.
AnsiString Frecuencia_Sonido(double portadora)
{
    return FormatFloat("0.00", portadora + 5.5);
}

// A BER row of ListaBER for this channel (frequency-tuned ones by frequency too).
TListItem* Fila_BER(TListView* ber, const Fila_Fuente& s)
{
    for (int i = 0; i < ber->Items->Count; ++i) {
        TListItem* f = ber->Items->Item(i);
        // The caption of a ListaBER row is the channel and its sub-item 0 the frequency, as pass T
        // of EntradaAmpli writes them.
        if (Mismo_Canal(s, f->Caption, Celda(f, 0)))
            return f;
    }
    return nullptr;
}

} // namespace

// Gives callers outside this file the same search that pass T uses against duplicates; Fila_BER
// itself has internal linkage.
TListItem* Buscar_Fila_BER(TListView* ber, const Fila_Fuente& s)
{
    return Fila_BER(ber, s);
}

// Appends to the node's text and keeps the marks of earlier steps. With no node selected it does
// nothing.
void TVentanaMedidas::Etiquetar_Seleccionado(const AnsiString& etiqueta)
{
    if (TTreeNode* nodo = ListaRegistros->Selected)
        nodo->Text = nodo->Text + etiqueta;
}

// Step 2. The source rows are read once and walked in passes whose order matters: pass A creates
// the V/A rows that pass V fills, and pass O copies the amplifier rows once they are complete.
// Rows already present are updated, not added again, so the step can be repeated without losing
// the other columns.
void TVentanaMedidas::EntradaAmpli(TObject*)
{
    const std::vector<Fila_Fuente> fuente = Leer_Fuente(ListView1);
    bool hayCanal = false;
    for (const Fila_Fuente& s : fuente)
        hayCanal = hayCanal || s.Es("Nivel") || s.Es("V/A") || s.Es("Potencia") || s.Es("Radio FM");
    // Checked before any list is touched. BER rows do not count as a channel, so a LOG holding
    // nothing else ends here.
    if (!hayCanal) {
        ShowMessage("No hay ningún canal en el LOG");
        return;
    }
    const int N = NumRamales;

    // Pass A: analogue channels, and with satellite reception the IF levels and
    // the satellite BER channels.
    for (const Fila_Fuente& s : fuente) {
        if (!s.ConFrecuencia)
            continue;
        // Only levels with a channel name and below 860 MHz become analogue channels; those tuned
        // by frequency ("-") are left to pass B.
        if (s.Es("Nivel") && s.Canal != "-" && s.F < 860) {
            if (TListItem* f = Fila_Ampli(ListaAmplis, s, "Nivel C", false)) {
                Poner_Celda(f, A_Entrada, s.Valor);
            } else {
                // An analogue channel takes two rows, level and V/A. The V/A row starts with the
                // computed frequency and a blank input, and the last blank of both is the output
                // cell.
                Nueva_Fila(ListaAmplis, "Analógico", {s.Canal, s.Banda, "Nivel C", s.Frecuencia, s.Valor, " "}, 0);
                Nueva_Fila(ListaAmplis, "Analógico", {s.Canal, s.Banda, "V/A", Frecuencia_Sonido(s.F), " ", " "}, 0);
            }
        } else if (Satelite && s.En_FI()) {
            // In ListaFI the frequency is the caption, sub-item 0 the input and sub-item 1 the
            // output, followed by best and worst cells for each branch: with N = 2 a row has 1 + 1
            // + 4 = 6 sub-items.
            if (TListItem* f = Buscar_Fila(ListaFI, -1, s.Frecuencia))
                Poner_Celda(f, 0, s.Valor);
            else
                Nueva_Fila(ListaFI, s.Frecuencia, {s.Valor, " "}, 2 * N);
        } else if (Satelite && s.Es("vBER QPSK")) {
            if (!Buscar_Fila(ListaBER_sat, -1, s.Frecuencia))
                Nueva_Fila(ListaBER_sat, s.Frecuencia, {}, N);
        }
    }

    // Pass B: digital channels, FM radio and DAB.
    for (const Fila_Fuente& s : fuente) {
        if (!s.ConFrecuencia)
            continue;
        const char* tipo = nullptr;
        bool porFrecuencia = false;
        // The order of these tests decides the type. A "DAB S" power below 860 MHz is taken here
        // as "Potencia", so the DAB case is reached only from 860 MHz up.
        if (s.Es("Potencia") && s.F < 860) {
            tipo = "Potencia";
        } else if (s.Es("Radio FM") || (s.Es("Nivel") && En_Banda_FM(s.F, true))) {
            tipo = "Radio FM";
            // Stations are told apart by frequency alone. A level with a channel name inside
            // 88..108 MHz gets this row besides the "Nivel C" row of pass A.
            porFrecuencia = true;
        } else if (Satelite && s.Es("Potencia") && s.Plan == "DAB S") {
            tipo = "DAB";
            porFrecuencia = true;
        } else {
            continue;
        }
        if (TListItem* f = Fila_Ampli(ListaAmplis, s, tipo, porFrecuencia))
            Poner_Celda(f, A_Entrada, s.Valor);
        else
            Nueva_Fila(ListaAmplis, "Digital", {s.Canal, s.Banda, tipo, s.Frecuencia, s.Valor, " "}, 0);
    }

    // Pass T: terrestrial BER channels.
    for (const Fila_Fuente& s : fuente)
        if (s.ConFrecuencia && (s.Es("vBER COFDM") || s.Es("BER QAM")) && s.F < 950 && !Fila_BER(ListaBER, s))
            Nueva_Fila(ListaBER, s.Canal, {s.Frecuencia}, N);

    // Pass V: the V/A measured at the input replaces the computed sound carrier.
    for (const Fila_Fuente& s : fuente) {
        // Written with a negated "less than", so a frequency of exactly 860 is skipped as well.
        if (!s.Es("V/A") || !s.ConFrecuencia || !(s.F < 860))
            continue;
        for (int i = 0; i < ListaAmplis->Items->Count; ++i) {
            TListItem* f = ListaAmplis->Items->Item(i);
            if (Celda(f, A_Canal) == s.Canal && Celda(f, A_TipoMedida) == "V/A") {
                Poner_Celda(f, A_FrecPort, s.Frecuencia);
                Poner_Celda(f, A_Entrada, s.Valor);
            }
        }
    }

    // Pass O: one outlet row for each amplifier row, in the same order.
    for (int i = 0; i < ListaAmplis->Items->Count; ++i) {
        const TListItem* a = ListaAmplis->Items->Item(i);
        const AnsiString canal = Celda(a, A_Canal), tipo = Celda(a, A_TipoMedida), frec = Celda(a, A_FrecPort);
        bool hay = false;
        // Looks for an outlet row that already stands for this amplifier row; finding one leaves
        // its outlet values as they are.
        for (int j = 0; j < ListaTomas->Items->Count && !hay; ++j) {
            const TListItem* t = ListaTomas->Items->Item(j);
            if (Celda(t, A_TipoMedida) != tipo)
                continue;
            // FM and frequency-tuned rows need channel and frequency to agree, because several can
            // share "-". For the rest the channel is enough.
            if (tipo == "Radio FM" || canal == "-")
                hay = Celda(t, A_FrecPort) == frec && Celda(t, A_Canal) == canal;
            else
                hay = Celda(t, A_Canal) == canal;
        }
        if (hay)
            continue;
        Nueva_Fila(ListaTomas, a->Caption, {canal, Celda(a, A_Banda), tipo, frec}, 2 * N);
        double portadora = 0;
        // The V/A row is added together with its level row. When the loop reaches the amplifier's
        // own V/A row, the search by channel finds this one and adds no second.
        if (tipo == "Nivel C" && Leer_Numero(frec, portadora))
            Nueva_Fila(ListaTomas, a->Caption, {canal, Celda(a, A_Banda), "V/A", Frecuencia_Sonido(portadora)}, 2 * N);
    }

    if (ListaAmplis->Items->Count == 0) {
        ShowMessage("No se ha encontrado ninguna medida de nivel ni de potencia");
        return;
    }
    Etiquetar_Seleccionado("/ IN");
    // Moves the wizard on only while it stands at this step; repeating the step later leaves the
    // position alone.
    if (Estado_Asistente() == Estado::Paso2)
        Poner_Siguiente();
}

// Step 3. Fills the output cells of rows that step 2 created and never adds a row, which is why
// the input has to be chosen first.
void TVentanaMedidas::SalidaAmpli(TObject*)
{
    if (!EntradaSeleccionada) {
        ShowMessage("Primero debe seleccionar las medidas a la entrada del amplificador");
        return;
    }
    // The lists need their image list, and old caption images removed, before the marks below are
    // set.
    Preparar_Marcas(ListaAmplis, ImageList1);
    Preparar_Marcas(ListaFI, ImageList1);
    const std::vector<Fila_Fuente> fuente = Leer_Fuente(ListView1);
    int escritas = 0;
    // Writes the value into every matching row, not just the first. With `marcar` the row's
    // caption image shows pass or fail; V/A rows go without, since the limit is one for output
    // levels.
    auto salida = [&](const Fila_Fuente& s, const char* tipo, bool marcar) {
        for (int i = 0; i < ListaAmplis->Items->Count; ++i) {
            TListItem* f = ListaAmplis->Items->Item(i);
            if (Celda(f, A_TipoMedida) != tipo || !Mismo_Canal(s, Celda(f, A_Canal), Celda(f, A_FrecPort)))
                continue;
            Poner_Celda(f, A_Salida, s.Valor);
            if (marcar)
                f->ImageIndex = Marca_Nivel(Limite::Salida_Amplificador, s.Valor);
            ++escritas;
        }
    };

    for (const Fila_Fuente& s : fuente) {
        if (s.Es("Nivel"))
            salida(s, "Nivel C", true);
        // The band is taken without its ends here: a level at 107.9 counts as FM, one at exactly
        // 108 does not, while EntradaAmpli accepts both.
        if (s.Es("Radio FM") || (s.Es("Nivel") && s.ConFrecuencia && En_Banda_FM(s.F, false)))
            salida(s, "Radio FM", true);
        if (Satelite && s.En_FI())
            for (int i = 0; i < ListaFI->Items->Count; ++i) {
                TListItem* f = ListaFI->Items->Item(i);
                if (f->Caption != s.Frecuencia)
                    continue;
                // The mark belongs to this cell, not to the row: 109 gets the tick, 110 the cross.
                Poner_Celda(f, 1, s.Valor, Marca_Nivel(Limite::Salida_FI, s.Valor));
                ++escritas;
            }
    }
    for (const Fila_Fuente& s : fuente)
        if (s.Es("V/A"))
            salida(s, "V/A", false);
    for (const Fila_Fuente& s : fuente)
        if (s.Es("Potencia"))
            salida(s, "Potencia", true);

    // Nothing matched a row of step 2, so the register is not tagged and the wizard stays where it
    // is.
    if (escritas == 0)
        return;
    Etiquetar_Seleccionado("/ OUT");
    if (Estado_Asistente() == Estado::Paso3)
        Poner_Siguiente();
}

// Step 4. Takes the levels and powers above 950 MHz as the simulator's output, one row for each
// frequency text.
void TVentanaMedidas::CabeceraFI(TObject*)
{
    Preparar_Marcas(ListaFI, ImageList1);
    for (int i = 0; i < ListaFI->Items->Count; ++i)
        ListaFI->Items->Item(i)->ImageIndex = -1;
    const int N = NumRamales;
    int nuevas = 0;
    for (const Fila_Fuente& s : Leer_Fuente(ListView1)) {
        if (!s.En_FI())
            continue;
        // A level written again is judged again, but only new rows make the register the simulator's.
        TListItem* f = Buscar_Fila(ListaFI, -1, s.Frecuencia);
        if (!f) {
            // This layout has no output column, so the branch cells follow the level directly:
            // with N = 2 a row has 1 + 4 = 5 sub-items.
            f = Nueva_Fila(ListaFI, s.Frecuencia, {s.Valor}, 2 * N);
            ++nuevas;
        }
        // Runs for new rows too, because Nueva_Fila leaves them without a mark.
        Poner_Celda(f, 0, s.Valor, Marca_Nivel(Limite::Salida_FI, s.Valor));
    }
    if (nuevas == 0) {
        // The message appears only when the list is empty; if known frequencies were merely
        // rewritten, the step ends silently and without a tag.
        if (ListaFI->Items->Count == 0)
            ShowMessage("No se han encontrado medidas de nivel en frecuencias de referencia");
        return;
    }
    FISeleccionado = true;
    Etiquetar_Seleccionado("/ SIM FI");
    if (Estado_Asistente() == Estado::Paso4)
        Poner_Siguiente();
}
