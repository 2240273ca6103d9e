// The window's registers: loading from a data-log file or from the download kept
// by the LOG picker, the sorting, the register tree and the measurement list.
#include <algorithm>

#include "ictwizard/principal.h"
#include "ictwizard/unit_medidas.h"
#include "meter/arbol_registros.h"
#include "meter/fichero_gre.h"
#include "meter/textos_medida.h"
#include "meter/vber.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialogs.h"

// The :: picks the free function. Without it the call would find this member, with the same
// parameters, and recurse without end.
int TVentanaMedidas::Calculo_vBER(unsigned short codigo, unsigned char tipo)
{
    return ::Calculo_vBER(codigo, tipo);
}

float TVentanaMedidas::Compensar_Campo_Electrico(double frecuencia)
{
    return ::Compensar_Campo_Electrico(frecuencia);
}

// Gives the result twice, in datos and as the returned copy, so a caller may use either. registro
// must be at least 0 and below the size of Registros.
Datos TVentanaMedidas::Interpretar_Datos(int registro, int indice, Datos& datos)
{
    datos = ::Interpretar_Datos(Registros[std::size_t(registro)], indice);
    return datos;
}

bool TVentanaMedidas::Cargar_Registros(const std::string& fichero)
{
    // The old list, its tree included, goes once the file is known to load, before
    // the new one is made; a file that fails leaves the window as it was.
    Carga_Registros carga = ::Cargar_Registros(fichero, [this] {
        Limpiar();
        ListaRegistros->Items->Clear();
    });
    if (!carga.Mensaje.IsEmpty())
        ShowMessage(carga.Mensaje);
    if (!carga.Cargado)
        return false;
    Registros = std::move(carga.Registros);
    NumRegistros = int(Registros.size());
    FechaLista = carga.FechaLista;
    HoraLista = carga.HoraLista;
    return true;
}

void TVentanaMedidas::BitBtn2Click(TObject*)
{
    // A cancelled choice leaves the window as it was.
    OpenDialog->InitialDir = ToUtf8(Ruta_Abrir);
    if (!OpenDialog->Execute())
        return;
    Fichero_Registros = OpenDialog->FileName;
    // Keeps the folder for the next dialog: "/datos/ict/casa.gre" gives "/datos/ict", and a name
    // without a slash gives an empty folder.
    const std::string::size_type barra = Fichero_Registros.find_last_of('/');
    Ruta_Abrir = FromUtf8(barra == std::string::npos ? std::string() : Fichero_Registros.substr(0, barra));
    DescargaMedidor = false;
    RellenarTabla();
}

void TVentanaMedidas::RellenarTabla()
{
    if (DescargaMedidor) {
        std::vector<Registro>& medidor = Registros_Medidor();
        // The announced count is held to what the picker really keeps: 12 announced with 10 held
        // gives 10, and a negative count gives 0.
        const int n = std::max(0, std::min(NumRegistrosDescargados, int(medidor.size())));
        // The copy is complete before Limpiar runs, so the new list does not depend on what that
        // call leaves behind.
        std::vector<Registro> copia(medidor.begin(), medidor.begin() + n);
        Limpiar();
        Registros = std::move(copia);
        NumRegistros = n;
    } else {
        Fichero_Registros = OpenDialog->FileName;
        // A file that cannot be read has been reported and changes nothing.
        if (!Cargar_Registros(Fichero_Registros))
            return;
        NombreFichero = FromUtf8(Fichero_Registros);
    }
    DescargaMedidor = false;

    // Both sorts come before the tree, whose nodes are made from positions in Registros; sorting
    // later would leave those positions pointing at other records.
    OrdenarListaRegistros();
    OrdenarTomas();
    ListaRegistros->Items->BeginUpdate();
    ListaRegistros->Items->Clear();
    for (const Raiz_Arbol& raiz : Construir_Arbol(Registros, NumRegistros)) {
        TTreeNode* nodo = ListaRegistros->Items->Add(nullptr, raiz.NombreLOG);
        for (int i : raiz.Registros)
            ListaRegistros->Items->AddChild(nodo, Texto_Campo(Registros[std::size_t(i)].NombreToma));
    }
    ListaRegistros->Items->EndUpdate();
    ListView1->Items->Clear();
    ListView1->Visible = false;
    Image3->Visible = true;

    // A new list starts the wizard again: nothing of an earlier list stays tagged.
    PasoEntradaHecho = PasoSalidaHecho = PasoTomasHecho = 0;
    // The FI step counts as done from the start for report type 1 or with Satelite set, so
    // Arreglar_PopUp does not offer "Simulador FI" there. Only type 0 without Satelite begins at
    // 0.
    PasoFIHecho = (TipoInforme == 1 || Satelite) ? 1 : 0;
    EntradaSeleccionada = SalidaSeleccionada = FISeleccionado = false;
    MejorTomaMarcada = PeorTomaMarcada = false;
    Poner_Comandos_Informe(false);
    DatosCargados = true;
    // At step 0 Arreglar_PopUp takes the context menu away from the record nodes.
    PasoAsistente = 0;
    BotonSiguiente->Enabled = true;
}

void TVentanaMedidas::OrdenarListaRegistros()
{
    Ordenar_Lista_Registros(Registros, NumRegistros);
}

void TVentanaMedidas::OrdenarTomas()
{
    ::Ordenar_Tomas(Registros, NumRegistros);
}

void TVentanaMedidas::ListaRegistrosChange(TObject*, TTreeNode* Node)
{
    if (!Node)
        return;
    // Emptied first, because Arreglar_PopUp only adds items and the commands of the node selected
    // before would pile up.
    Borrar_PopUp();
    if (Node->Level == 1) {
        Arreglar_PopUp(1, false);
        Image3->Visible = false;
        Leer_Datos_Registro(Node->AbsoluteIndex);
        ListView1->Visible = true;
    } else if (Node->Level == 0) {
        Arreglar_PopUp(0, Node->Text().Pos("Ramal") > 0);
        Image3->Visible = true;
        ListView1->Visible = false;
    }
}

// indice is a node's AbsoluteIndex, which counts roots and children together from 0: with three
// records under the first LOG, they are 1 to 3 and the next LOG is 4. It is matched against
// IndiceNodo, not used as a position in Registros; no match leaves the list empty.
void TVentanaMedidas::Leer_Datos_Registro(int indice)
{
    ListView1->Items->Clear();
    int registro = -1;
    for (int i = 0; i < NumRegistros; ++i)
        if (Registros[std::size_t(i)].IndiceNodo == indice) {
            registro = i;
            break;
        }
    if (registro < 0)
        return;
    ListView1->Items->BeginUpdate();
    const Registro& r = Registros[std::size_t(registro)];
    for (int i = 0; i < r.NumMedidas; ++i) {
        Datos d;
        Interpretar_Datos(registro, i, d);
        TListItem* fila = ListView1->Items->Add();
        fila->Caption = d.TextoCanal;
        fila->SubItems->Add(d.TextoFrecuencia);
        fila->SubItems->Add(d.TextoMedida);
        fila->SubItems->Add(d.TextoValor);
        fila->SubItems->Add(d.TextoPlan);
        // Subitem 4, counting from 0, keeps the measurement's position in its record, so a row can
        // be traced back to it.
        fila->SubItems->Add(IntToStr(i));
        fila->SubItems->Add(d.TextoBanda);
    }
    ListView1->Items->EndUpdate();
}
