// Removing rows from the result lists, the wizard's reset when the amplifier
// table has been emptied, and the joint selection of an analogue channel's rows.
#include <vector>

#include "ictwizard/tablas_filas.h"
#include "ictwizard/unit_medidas.h"
#include "platform/vcl/dialogs.h"

namespace {

// The five leading texts that tie an amplifier row to its outlet rows.
struct Clave_Fila {
    AnsiString TipoCanal, Canal, Banda, TipoMedida, FrecPort;
};

Clave_Fila Clave(const TListItem* f)
{
    return {f->Caption, Celda(f, 0), Celda(f, 1), Celda(f, 2), Celda(f, 3)};
}

bool Es_Analogico(const TListItem* f, const char* tipoMedida)
{
    return f->Caption == "Analógico" && Celda(f, 2) == tipoMedida;
}

// The other row of an analogue pair ("Nivel C" then "V/A"), or null.
TListItem* Pareja(TListView* lista, const TListItem* f)
{
    const int i = lista->Items->IndexOf(f);
    if (Es_Analogico(f, "Nivel C") && i + 1 < lista->Items->Count)
        return lista->Items->Item(i + 1);
    if (Es_Analogico(f, "V/A") && i > 0)
        return lista->Items->Item(i - 1);
    return nullptr;
}

void Seleccionar_Pareja(TListView* lista, const TListItem* f)
{
    TListItem* otra = Pareja(lista, f);
    if (otra && !otra->Selected)
        otra->Selected = true;
}

// A half-selected pair would leave the other half behind, and the report reads
// every "Nivel C" row together with the "V/A" row after it.
void Completar_Parejas(TListView* lista)
{
    std::vector<TListItem*> elegidas;
    for (int i = 0; i < lista->Items->Count; ++i)
        if (lista->Items->Item(i)->Selected)
            elegidas.push_back(lista->Items->Item(i));
    for (TListItem* f : elegidas)
        if (TListItem* otra = Pareja(lista, f); otra && Es_Analogico(otra, Es_Analogico(f, "V/A") ? "Nivel C" : "V/A"))
            otra->Selected = true;
}

void Borrar_Seleccionadas(TListView* lista)
{
    for (int i = lista->Items->Count - 1; i >= 0; --i)
        if (lista->Items->Item(i)->Selected)
            lista->Items->Delete(i);
}

} // namespace

void TVentanaMedidas::Borrar_Otras_Tablas(const AnsiString& tipoCanal, const AnsiString& canal,
                                          const AnsiString& banda, const AnsiString& tipoMedida,
                                          const AnsiString& frecPort)
{
    for (int i = ListaTomas->Items->Count - 1; i >= 0; --i) {
        const Clave_Fila c = Clave(ListaTomas->Items->Item(i));
        if (c.TipoCanal == tipoCanal && c.Canal == canal && c.Banda == banda && c.TipoMedida == tipoMedida &&
            c.FrecPort == frecPort)
            ListaTomas->Items->Delete(i);
    }
}

// Removes the selected amplifier rows with their outlet rows; the number removed.
int TVentanaMedidas::Borrar_Amplis_Seleccionados()
{
    Completar_Parejas(ListaAmplis);
    int quitadas = 0;
    for (int i = ListaAmplis->Items->Count - 1; i >= 0; --i) {
        TListItem* f = ListaAmplis->Items->Item(i);
        if (!f->Selected)
            continue;
        const Clave_Fila c = Clave(f);
        Borrar_Otras_Tablas(c.TipoCanal, c.Canal, c.Banda, c.TipoMedida, c.FrecPort);
        if (Es_Analogico(f, "V/A")) {
            // The outlet's V/A row carries the carrier + 5.5 MHz, the amplifier's
            // the measured sound carrier: tie them by channel and band instead.
            for (int j = ListaTomas->Items->Count - 1; j >= 0; --j) {
                const Clave_Fila t = Clave(ListaTomas->Items->Item(j));
                if (t.TipoCanal == c.TipoCanal && t.Canal == c.Canal && t.Banda == c.Banda && t.TipoMedida == "V/A")
                    ListaTomas->Items->Delete(j);
            }
        }
        ListaAmplis->Items->Delete(i);
        ++quitadas;
    }
    return quitadas;
}

void TVentanaMedidas::Borrar_Tomas_Seleccionadas()
{
    Completar_Parejas(ListaTomas);
    std::vector<Clave_Fila> claves;
    for (int i = ListaTomas->Items->Count - 1; i >= 0; --i)
        if (ListaTomas->Items->Item(i)->Selected)
            claves.push_back(Clave(ListaTomas->Items->Item(i)));
    for (const Clave_Fila& c : claves)
        Borrar_Otras_Tablas(c.TipoCanal, c.Canal, c.Banda, c.TipoMedida, c.FrecPort);
}

// A removal that empties the amplifier table takes the wizard back to step 2.
void TVentanaMedidas::Reiniciar_Por_Amplis_Vacios()
{
    PanelInformes->Visible = false;
    DatosCargados = true;
    PasoAsistente = 1;
    PasoEntradaHecho = PasoSalidaHecho = PasoFIHecho = PasoTomasHecho = 0;
    ShowMessage("No hay ningún canal en el amplificador de cabecera");
    for (const char* etiqueta : {"/ IN", "/ OUT", "/ SIM FI", "/ Mejor toma_R", "/ Peor toma_R"})
        QuitarSufijo(etiqueta);
    EstadoAyuda(true);
}

void TVentanaMedidas::Quitar_De_Amplis()
{
    if (Borrar_Amplis_Seleccionados() > 0 && ListaAmplis->Items->Count == 0)
        Reiniciar_Por_Amplis_Vacios();
}

void TVentanaMedidas::ListaAmplisKeyDown(TObject*, WORD& Key, TShiftState)
{
    if (Key == VK_DELETE)
        Quitar_De_Amplis();
}

void TVentanaMedidas::ListaTomasKeyDown(TObject*, WORD& Key, TShiftState)
{
    if (Key == VK_DELETE)
        Borrar_Tomas_Seleccionadas();
}

void TVentanaMedidas::ListaAmplisKeyPress(TObject* Sender, char& Key)
{
    if (Key != VK_BACK)
        return;
    if (Sender == ListaAmplis)
        Quitar_De_Amplis();
    else if (Sender == ListaTomas)
        Borrar_Tomas_Seleccionadas();
}

void TVentanaMedidas::ListaBERKeyDown(TObject* Sender, WORD& Key, TShiftState)
{
    if (auto* lista = dynamic_cast<TListView*>(Sender); lista && Key == VK_DELETE)
        Borrar_Seleccionadas(lista);
}

void TVentanaMedidas::ListaBERKeyPress(TObject* Sender, char& Key)
{
    if (auto* lista = dynamic_cast<TListView*>(Sender); lista && Key == VK_BACK)
        Borrar_Seleccionadas(lista);
}

void TVentanaMedidas::ListaAmplisSelectItem(TObject* Sender, TListItem* Item, bool Selected)
{
    if (auto* lista = dynamic_cast<TListView*>(Sender); lista && Item && Selected)
        Seleccionar_Pareja(lista, Item);
}

void TVentanaMedidas::ListaTomasSelectItem(TObject* Sender, TListItem* Item, bool Selected)
{
    ListaAmplisSelectItem(Sender, Item, Selected);
}

void TVentanaMedidas::ListaAmplisClick(TObject* Sender)
{
    auto* lista = dynamic_cast<TListView*>(Sender);
    if (!lista)
        return;
    if (TListItem* f = lista->Selected)
        Seleccionar_Pareja(lista, f);
}

void TVentanaMedidas::ListaTomasClick(TObject*) {}

void TVentanaMedidas::ListaTomasCustomDrawSubItem(TObject*, TListItem*, int, TCustomDrawState, bool& DefaultDraw)
{
    DefaultDraw = true;
}
