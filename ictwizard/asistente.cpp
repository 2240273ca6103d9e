// The wizard's steps: the rendering of each state, "Siguiente" and "Atrás", the
// removal of step tags from the register tree, and the clearing of the window.
#include <vector>

#include "ictwizard/tablas_filas.h"
#include "ictwizard/unit_medidas.h"
#include "meter/registro.h"
#include "platform/vcl/sysutils.h"

namespace {

// One element per memo line. Adjacent literals without a comma join into a single line, so a lost
// comma merges two lines.
const std::vector<const char*> Titulo_Paso1 = {
    "Paso 1:", "Abra una lista de DataLogs de su PC o descargue los Datalogs de su medidor"};
const std::vector<const char*> Ayuda_Paso1 = {"A continuación pulse el botón \"Siguiente\""};

const std::vector<const char*> Titulo_Paso2 = {
    "Paso 2:", "Seleccione las tomas con las medidas correspondientes a la entrada del amplificador"};
const std::vector<const char*> Ayuda_Paso2 = {
    "- Despliegue el LOG donde se encuentren las medidas correspondientes a entrada del amplificador.",
    "- Seleccione la toma, pulse el botón derecho del ratón y seleccione el menú correspondiente.",
    "- La toma quedará marcada con las letras \"/ IN\".",
    "- Si tiene las medidas correspondientes a la entrada del amplificador en más de una toma, o en más de "
    "un LOG, puede repetir la operación en tantas tomas y LOGs diferentes como desee.",
    "- Pulse el botón \"Siguiente\""};

const std::vector<const char*> Titulo_Paso3 = {
    "Paso 3:", "Seleccione las tomas con las medidas correspondientes a la salida del amplificador"};
const std::vector<const char*> Ayuda_Paso3 = {
    "- Despliegue el LOG donde se encuentren las medidas correspondientes a la salida del amplificador.",
    "- Seleccione la toma, pulse el botón derecho del ratón y seleccione el menú correspondiente.",
    "- La toma quedará marcada con las letras \"/ OUT\".",
    "- Si tiene las medidas correspondientes a la salida del amplificador en más de una toma, o en más de "
    "un LOG, puede repetir la operación en tantas tomas y LOGs diferenetes como desee.",
    "- En la lista correspondiente a las medidas del amplificador, aparecerán unos símbolos de \"pasa\" o "
    "\"falla\", según los umbrales mínimos especificados por la normativa de ICTs para la salida de los "
    "amplificadores.",
    "- Pulse el botón \"Siguiente\""};

const std::vector<const char*> Titulo_Paso4 = {
    "Paso 4:", "Seleccione las tomas con las medidas correspondientes al simulador de FI"};
const std::vector<const char*> Ayuda_Paso4 = {
    "- Despliegue el LOG donde se encuentren las medidas correspondientes al simulador de FI",
    "- Seleccione la toma, pulse el botón derecho del ratón y seleccione el menú correspondiente.",
    "- Puede que tenga las medidas correspondientes al simulador de FI en más de una toma, o en más de un "
    "LOG, así que puede repetir la operación en tantas tomas y LOGs diferenetes como desee.",
    "- Pulse el botón \"Siguiente\""};

const std::vector<const char*> Titulo_Paso5 = {
    "Paso 5:",
    "Seleccione las tomas con las medidas correspondientes a las mejores y peores tomas de cada ramal"};
const std::vector<const char*> Ayuda_Paso5 = {
    "- Seleccione la toma y pulse el botón derecho del ratón. Observará que se despliega el menú de tomas. "
    "Debe seleccionar en él la toma y el ramal correspondiente",
    " ",
    "- Es posible buscar de manera automática la mejor y la peor toma de un ramal. Para ello es necesario "
    "que todas las tomas de un ramal estén en el mismo LOG.",
    "- Para ello seleccione un LOG y pulse el botón derecho del ratón sobre el LOG. Observará se despliega "
    "una lista que le permitirá seleccionar a qué ramal pertenecen las medidas de ese LOG. Seleccione el "
    "ramal correspondiente y la aplicación buscará automáticamente la mejor y la peor toma.",
    "- Si  está de acuerdo con el resultado de esta identificación automática, debe seleccionar la mejor "
    "toma y utilizando como siempre el botón derecho, asignarla a la mejor toma del ramal correspondiente, "
    "y lo mismo con la peor toma.",
    " ",
    "- De manera automática, el programa colocará un símbolo de \"pasa\" o \"falla\" al lado de las "
    "medidas en las peores tomas según cumplan o no los umbrales mínimos exigidos por la normativa de ICTs"};

const std::vector<const char*> Titulo_Informe = {
    "Ya puede generar el informe en Word® o exportar a formato Fenitel.Digital"};
const std::vector<const char*> Ayuda_Informe = {
    "Puede generar el informe Word® y guardarlo en su PC, o simplemente imprimirlo en la impresora "
    "predeterminada.",
    " ",
    "También puede exportar las medidas a formato .xml compatible con la aplicación Fenitel.Digital"};

void Poner_Lineas(TMemo* memo, const std::vector<const char*>& lineas)
{
    memo->Lines->Clear();
    for (const char* l : lineas)
        memo->Lines->Add(l);
}

} // namespace

// The state follows from the step flags, tested in order, so the first match decides. With
// PasoAsistente at 1, input and output done and the IF and outlet steps pending, the result is
// Paso4 without satellite and Ninguno with it.
TVentanaMedidas::Estado TVentanaMedidas::Estado_Asistente() const
{
    if (PasoAsistente == -1)
        return Estado::SinLista;
    if (PasoAsistente == 0)
        return Estado::Paso1;
    if (PasoAsistente == 1 && PasoEntradaHecho == 0)
        return Estado::Paso2;
    if (PasoAsistente == 1 && PasoEntradaHecho == 1 && PasoSalidaHecho == 0)
        return Estado::Paso3;
    if (PasoAsistente == 1 && PasoEntradaHecho == 1 && PasoSalidaHecho == 1 && PasoFIHecho == 0 && !Satelite)
        return Estado::Paso4;
    if (PasoAsistente == 1 && PasoEntradaHecho == 1 && PasoSalidaHecho == 1 && PasoFIHecho == 1 &&
        PasoTomasHecho == 0)
        return Estado::Paso5;
    // Reached only when none of the earlier tests matched, so with PasoAsistente at 1 a pending
    // input or output step outweighs a finished outlet step.
    if (PasoTomasHecho == 1)
        return Estado::Informe;
    return Estado::Ninguno;
}

// The tree's nodes by absolute index, walked once.
static std::vector<TTreeNode*> Nodos(const TTreeView* arbol)
{
    std::vector<TTreeNode*> nodos;
    // GetNext goes through children before the next sibling, collapsed or not, so the position in
    // the vector equals the node's AbsoluteIndex and can be matched with IndiceNodo.
    for (TTreeNode* n = arbol->Items->GetFirstNode(); n; n = n->GetNext())
        nodos.push_back(n);
    return nodos;
}

// Gives each node its plain name from the registers, so that marks can be told apart from the name
// in the node's text. The vector runs parallel to Nodos; a node without a register keeps an empty
// name.
std::vector<AnsiString> TVentanaMedidas::Nombres_Nodos() const
{
    const std::vector<TTreeNode*> nodos = Nodos(ListaRegistros);
    std::vector<int> raiz(nodos.size(), -1);
    for (std::size_t i = 0, r = 0; i < nodos.size(); ++i) {
        if (nodos[i]->Level == 0)
            r = i;
        // Index of the LOG above each node: a LOG at 0 with two outlets and another at 3 with one
        // give 0, 0, 0, 3, 3.
        raiz[i] = int(r);
    }
    std::vector<AnsiString> nombres(nodos.size());
    for (int i = 0; i < NumRegistros && i < int(Registros.size()); ++i) {
        const Registro& r = Registros[std::size_t(i)];
        // An index outside the tree or not on an outlet is ignored; the accesses below have no
        // check of their own.
        if (r.IndiceNodo < 0 || r.IndiceNodo >= int(nodos.size()) || nodos[std::size_t(r.IndiceNodo)]->Level != 1)
            continue;
        nombres[std::size_t(r.IndiceNodo)] = Texto_Campo(r.NombreToma);
        nombres[std::size_t(raiz[std::size_t(r.IndiceNodo)])] = Texto_Campo(r.NombreLOG);
    }
    return nombres;
}

// The same lookup for one node, without building the whole vector. A LOG is found through its
// first outlet, since registers are matched by their outlet's node. The result is empty for null,
// for a LOG without outlets and for an outlet without a register.
AnsiString TVentanaMedidas::Nombre_Nodo(const TTreeNode* nodo) const
{
    if (!nodo)
        return "";
    const TTreeNode* toma = nodo->Level == 0 ? nodo->getFirstChild() : nodo;
    if (!toma)
        return "";
    const int indice = toma->AbsoluteIndex;
    for (int i = 0; i < NumRegistros && i < int(Registros.size()); ++i)
        if (Registros[std::size_t(i)].IndiceNodo == indice)
            return Texto_Campo(nodo->Level == 0 ? Registros[std::size_t(i)].NombreLOG
                                                : Registros[std::size_t(i)].NombreToma);
    return "";
}

bool TVentanaMedidas::Hay_Etiqueta(const AnsiString& etiqueta) const
{
    const std::vector<TTreeNode*> nodos = Nodos(ListaRegistros);
    const std::vector<AnsiString> nombres = Nombres_Nodos();
    // The marks are searched, not the name, so an outlet whose own name contains "/ IN" does not
    // count as marked.
    for (std::size_t i = 0; i < nodos.size(); ++i)
        if (Marcas(nodos[i]->Text, nombres[i]).Pos(etiqueta) > 0)
            return true;
    return false;
}

// Whether the work of the current step is there, so that "Siguiente" can confirm
// it; a rendering (also by a resize or a restore) must not lose it.
bool TVentanaMedidas::Paso_Completo() const
{
    switch (Estado_Asistente()) {
    case Estado::Paso1: return ListaRegistros->Items->Count > 0;
    case Estado::Paso2: return ListaAmplis->Items->Count > 0 && Hay_Etiqueta("/ IN");
    case Estado::Paso3: return Hay_Etiqueta("/ OUT");
    case Estado::Paso4: return Hay_Etiqueta("/ SIM FI");
    case Estado::Paso5:
        // The tags are searched without their branch number, so one best and one worst outlet of
        // any branch are enough.
        return ListaAmplis->Items->Count > 0 && Hay_Etiqueta("/ Mejor toma_R") && Hay_Etiqueta("/ Peor toma_R");
    default: return false;
    }
}

void TVentanaMedidas::Poner_Siguiente()
{
    BotonSiguiente->Enabled = Paso_Completo();
}

// Renders the state and also brings the flags into line with it: later steps are reset, earlier
// ones set. It must run after a step flag changes, and it does nothing when the flags match no
// state. The argument is not used.
void TVentanaMedidas::EstadoAyuda(bool)
{
    const Estado e = Estado_Asistente();
    if (e == Estado::Ninguno)
        return;
    const int sat = Satelite ? 1 : 0;
    switch (e) {
    case Estado::SinLista:
    case Estado::Paso1:
        Poner_Lineas(LabelAyuda1, Titulo_Paso1);
        Poner_Lineas(MemoAyuda, Ayuda_Paso1);
        DatosCargados = e == Estado::Paso1;
        EntradaSeleccionada = SalidaSeleccionada = false;
        PasoEntradaHecho = PasoSalidaHecho = PasoTomasHecho = 0;
        // With satellite the IF step counts as done from the start, which is what takes the wizard
        // from step 3 straight to step 5.
        PasoFIHecho = sat;
        break;
    case Estado::Paso2:
        Poner_Lineas(LabelAyuda1, Titulo_Paso2);
        Poner_Lineas(MemoAyuda, Ayuda_Paso2);
        DatosCargados = true;
        EntradaSeleccionada = SalidaSeleccionada = false;
        PasoEntradaHecho = PasoSalidaHecho = PasoTomasHecho = 0;
        PasoFIHecho = sat;
        break;
    case Estado::Paso3:
        Poner_Lineas(LabelAyuda1, Titulo_Paso3);
        Poner_Lineas(MemoAyuda, Ayuda_Paso3);
        DatosCargados = EntradaSeleccionada = true;
        SalidaSeleccionada = false;
        PasoEntradaHecho = 1;
        PasoSalidaHecho = PasoTomasHecho = 0;
        PasoFIHecho = sat;
        break;
    case Estado::Paso4:
    case Estado::Paso5:
        Poner_Lineas(LabelAyuda1, e == Estado::Paso4 ? Titulo_Paso4 : Titulo_Paso5);
        Poner_Lineas(MemoAyuda, e == Estado::Paso4 ? Ayuda_Paso4 : Ayuda_Paso5);
        DatosCargados = EntradaSeleccionada = SalidaSeleccionada = true;
        PasoEntradaHecho = PasoSalidaHecho = 1;
        PasoFIHecho = e == Estado::Paso5 ? 1 : 0;
        PasoTomasHecho = 0;
        break;
    case Estado::Informe:
        Poner_Lineas(LabelAyuda1, Titulo_Informe);
        Poner_Lineas(MemoAyuda, Ayuda_Informe);
        PasoEntradaHecho = PasoSalidaHecho = PasoFIHecho = PasoTomasHecho = 1;
        break;
    case Estado::Ninguno: break;
    }
    if (e != Estado::SinLista && e != Estado::Paso1)
        PasoAsistente = 1;
    // Adding lines leaves the caret at the end; this brings the help back to its first line.
    MemoAyuda->CaretPos = TPoint(0, 0);

    const bool informe = e == Estado::Informe;
    const bool hayAmplis = ListaAmplis->Items->Count > 0;
    // In the report state Atrás keeps what the previous step gave it, and the tree likewise keeps
    // its menu.
    if (!informe)
        BotonAtras->Enabled = e != Estado::SinLista;
    Poner_Siguiente();
    if (e == Estado::SinLista || e == Estado::Paso1)
        ListaRegistros->PopupMenu = nullptr;
    else if (!informe)
        ListaRegistros->PopupMenu = PopupMenu1;
    BitBtn1->Visible = BitBtn2->Visible = e == Estado::SinLista || e == Estado::Paso1;
    BotonWord->Visible = informe;
    BotonWord->Enabled = informe && hayAmplis;
    BotonImprimir->Visible = BotonImprimir->Enabled = informe && hayAmplis;
    PanelInformes->Visible = informe && hayAmplis;
    BotonFenitel->Enabled = BotonWord->Enabled;
    Poner_Comandos_Informe(informe);
}

// Moves a single flag per click and lets EstadoAyuda render the result. From step 2 on, the flags
// for input, output, IF and outlets go 0000, 1000, 1100, 1110, 1111 without satellite; with it
// they go 0010, 1010, 1110, 1111. A click that fits no case changes nothing.
void TVentanaMedidas::BotonSiguienteClick(TObject*)
{
    if (DatosCargados && PasoAsistente == 0)
        PasoAsistente = 1;
    else if (PasoAsistente == 1 && PasoEntradaHecho == 0)
        PasoEntradaHecho = 1;
    else if (PasoEntradaHecho == 1 && PasoSalidaHecho == 0)
        PasoSalidaHecho = 1;
    else if (PasoSalidaHecho == 1 && PasoFIHecho == 0 && !Satelite)
        PasoFIHecho = 1;
    else if (PasoFIHecho == 1 && ListaAmplis->Items->Count > 0)
        PasoTomasHecho = 1;
    else
        return;
    EstadoAyuda(true);
}

static bool Confirmar_Borrado()
{
    return Application->MessageBox("Se borrará la lista de medidas.\n¿Desea continuar?", "Aviso",
                                   MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

void TVentanaMedidas::Vaciar_Listas_Resultados()
{
    for (TListView* l : {ListaAmplis, ListaTomas, ListaFI, ListaBER})
        l->Items->Clear();
    if (Satelite)
        ListaBER_sat->Items->Clear();
}

// Goes back one step: the flag is lowered first, EstadoAyuda renders the earlier step, and only
// then are the marks and results of the abandoned step removed, where it has any. Steps 1 and 2
// instead discard the whole list, after a confirmation.
void TVentanaMedidas::BotonAtrasClick(TObject*)
{
    Borrar_PopUp();
    switch (Estado_Asistente()) {
    case Estado::Paso1:
        if (!Confirmar_Borrado())
            return;
        PasoAsistente = 0;
        Limpiar();
        ListaRegistros->Items->Clear();
        EstadoAyuda(true);
        BotonSiguiente->Enabled = false;
        // Comes after EstadoAyuda, which enables Atrás for step 1; with an empty list there is
        // nothing left to go back from.
        BotonAtras->Enabled = false;
        return;
    case Estado::Paso2:
        if (!Confirmar_Borrado())
            return;
        Limpiar();
        ListaRegistros->Items->Clear();
        Vaciar_Listas_Resultados();
        PasoAsistente = 0;
        EstadoAyuda(true);
        BotonSiguiente->Enabled = false;
        return;
    case Estado::Paso3:
        // Back to step 2 with the input marks kept; only the output marks go. The lists are
        // touched only if a mark was really removed.
        PasoEntradaHecho = 0;
        EstadoAyuda(true);
        if (QuitarSufijo("/ OUT")) {
            // The output marks go with the outputs they judged.
            Blanquear_Columna(ListaAmplis, 5);
            for (int i = 0; i < ListaAmplis->Items->Count; ++i)
                ListaAmplis->Items->Item(i)->ImageIndex = -1;
            // The headend's IF inputs stay; only its outputs go.
            if (Satelite)
                Blanquear_Columna(ListaFI, 1);
        }
        break;
    case Estado::Paso4:
        PasoSalidaHecho = 0;
        EstadoAyuda(true);
        if (QuitarSufijo("/ SIM FI"))
            ListaFI->Items->Clear();
        break;
    case Estado::Paso5:
        // Satellite has no IF step, so step 5 returns to step 3 by reopening the output.
        if (Satelite)
            PasoSalidaHecho = 0;
        else
            PasoFIHecho = 0;
        EstadoAyuda(true);
        Limpiar_Tomas();
        break;
    case Estado::Informe:
        PasoTomasHecho = 0;
        EstadoAyuda(true);
        break;
    default: return;
    }
    // EstadoAyuda judged the button while the marks were still in the tree, so it is judged again
    // after their removal.
    Poner_Siguiente();
}

// Every branch's outlet cells, once their best and worst tags are gone.
void TVentanaMedidas::Limpiar_Tomas()
{
    // Two separate calls, because joining them with || would skip the second whenever the first
    // removed something.
    const bool mejor = QuitarSufijo("/ Mejor toma_R");
    const bool peor = QuitarSufijo("/ Peor toma_R");
    if (!mejor && !peor)
        return;
    const int n = NumRamales;
    // Sub-item of branch 1's best outlet. With n = 3 and no satellite the best are at 1 to 3 and
    // the worst at 4 to 6; with satellite everything moves one on, after the headend output.
    const int primeraFI = Satelite ? 2 : 1;
    for (int b = 1; b <= n; ++b) {
        Blanquear_Columna(ListaTomas, 3 + b);
        Blanquear_Columna(ListaTomas, 3 + n + b);
        // BER values start at sub-item 1, after the frequency, and the satellite ones at 0, just
        // as the report's tables read them.
        Blanquear_Columna(ListaBER, b);
        Blanquear_Columna(ListaFI, primeraFI - 1 + b);
        Blanquear_Columna(ListaFI, primeraFI - 1 + n + b);
        if (Satelite)
            Blanquear_Columna(ListaBER_sat, b - 1);
    }
}

bool TVentanaMedidas::QuitarSufijo(const AnsiString& sufijo)
{
    // Best and worst tags end in a branch digit that the search text lacks; one more character is
    // deleted so that it goes too: 15 for "/ Mejor toma_R1", 5 for "/ OUT".
    const int largo = sufijo.Length() + (sufijo == "/ Mejor toma_R" || sufijo == "/ Peor toma_R" ? 1 : 0);
    const std::vector<TTreeNode*> nodos = Nodos(ListaRegistros);
    const std::vector<AnsiString> nombres = Nombres_Nodos();
    bool cambiado = false;
    for (std::size_t i = 0; i < nodos.size(); ++i) {
        TTreeNode* nodo = nodos[i];
        AnsiString texto = nodo->Text;
        const int inicio = Inicio_Marcas(texto, nombres[i]);
        const int p = Marcas(texto, nombres[i]).Pos(sufijo);
        if (p == 0)
            continue;
        // p counts from 1 within the marks and inicio is where they start in the text, hence the -
        // 1: with marks from 12 and p = 1, deletion starts at 12.
        texto.Delete(inicio + p - 1, largo);
        nodo->Text = texto;
        cambiado = true;
    }
    if (cambiado)
        ListaRegistros->Repaint();
    return cambiado;
}

// Empties the registers and the lists but leaves the tree and the step flags, which
// BotonAtrasClick handles itself. NumRegistros drops with the vector because the lookups use both
// as limits.
void TVentanaMedidas::Limpiar()
{
    ListView1->Items->Clear();
    Vaciar_Listas_Resultados();
    Registros.clear();
    NumRegistros = 0;
    DescargaMedidor = false;
    DatosCargados = false;
}
