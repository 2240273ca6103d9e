/*
 * Takes the user from the choice of graphs to the finished print job. The constructor loads texts
 * and colours, and Preparar must hand over the document before the dialog is shown. Aceptar marks
 * the chosen graphs, lets the user pick the printer and passes the document to Imprimir_Documento.
 * The marks link these steps, and OnClose takes them back after a cancel, a refused printer or a
 * finished run.
 */
#include "graphoutput/ventana_impresion.h"

#include "graphoutput/controles.h"
#include "graphoutput/marcas.h"
#include "platform/vcl/inifile.h"
#include "platform/vcl/printers.h"

// Texts used as labels get their colon here, so the language file holds them without it; a missing
// key leaves just the colon.
Textos_Impresion Leer_Textos_Impresion(const std::string& ficheroIdioma)
{
    TIniFile ini(ficheroIdioma);
    auto t = [&](const char* clave) { return ini.ReadString("VENTANAIMPRESION-TEXTOS", clave, ""); };
    Textos_Impresion x;
    // Reads the keys TextosFijos0 to TextosFijos12.
    for (int i = 0; i < 13; ++i)
        x.TextosFijos[i] = ini.ReadString("VENTANAIMPRESION-TEXTOS", "TextosFijos" + IntToStr(i), "") + ":";
    x.TextosFijos2 = t("TextosFijos2");
    x.TextosFijos13_VA = t("TextosFijos13_VA") + ":";
    x.TextosFijos14_VA = t("TextosFijos14_VA") + ":";
    x.TextosFijos13_CN = t("TextosFijos13_CN") + ":";
    x.TextosFijos14_CN = t("TextosFijos14_CN") + ":";
    x.Terrestre = t("Terrestre"), x.Satelite = t("Satelite"), x.Continuacion = t("Continuacion");
    x.AnsiFechaHora = t("AnsiFechaHora"), x.AnsiFechaHora_cont = t("AnsiFechaHora_cont");
    x.Grafica = t("Grafica"), x.Descripcion = t("Descripcion"), x.Pagina = t("Pagina");
    x.AnsiDatosInstalador = t("AnsiDatosInstalador"), x.AnsiNombreFichero = t("AnsiNombreFichero");
    return x;
}

TVentanaImpresion::TVentanaImpresion(TComponent* Owner, const std::string& ficheroIdioma, const TColor (&paleta)[14])
    : TForm(Owner)
{
    BorderStyle = bsSingle;
    BorderIcons = {};
    // The pixel sizes below hold as written; with Scaled on, VCL would fit the form to the
    // screen's resolution.
    Scaled = false;
    ClientWidth = 223;
    ClientHeight = 449;
    Image1 = Control<TImage>(this, 16, 16, 20, 20);
    Image1->Stretch = true;
    Image1->Transparent = true;
    RadioGroup1 = Control<TRadioGroup>(this, 64, 8, 145, 49);
    Label2 = Control<TLabel>(this, 16, 64, 120, 13);
    Label2->Font->Style = {fsBold};
    ComboBox1 = Control<TComboBox>(this, 16, 80, 193, 21);
    ComboBox1->Style = csDropDownList;
    Label3 = Control<TLabel>(this, 16, 112, 180, 13);
    Label4 = Control<TLabel>(this, 16, 128, 190, 13);
    Label3->Font->Color = Label4->Font->Color = 0x0080FF;
    ListaImpresion = Control<TTreeView>(this, 16, 144, 193, 257);
    BotonAceptar = Control<TBitBtn>(this, 16, 413, 80, 28);
    BotonCancelar = Control<TBitBtn>(this, 128, 413, 80, 28);
    PrintDialog1 = new TPrintDialog(this);

    Impresion.Textos = Leer_Textos_Impresion(ficheroIdioma);
    // Kept because RadioGroup1Click derives the colours from it again at each change of mode.
    std::copy(std::begin(paleta), std::end(paleta), Impresion.Paleta);
    Impresion.Colores = Colores_Modo(true, paleta);
    Impresion.Colores.Medida1 = Impresion.Colores.Medida2 = Impresion.Colores.Medida3 = clBlack;

    TIniFile ini(ficheroIdioma);
    auto c = [&](const char* clave) { return ini.ReadString("VENTANAIMPRESION-CAPTION", clave, ""); };
    auto h = [&](const char* clave) { return ini.ReadString("VENTANAIMPRESION-HINT", clave, ""); };
    Caption = c("Ventana");
    Label2->Caption = c("Label2"), Label3->Caption = c("Label3"), Label4->Caption = c("Label4");
    ComboBox1->Items->Add(c("ComboBox1_0"));
    ComboBox1->Items->Add(c("ComboBox1_1"));
    BotonAceptar->Caption = c("BotonAceptar"), BotonCancelar->Caption = c("BotonCancelar");
    RadioGroup1->Caption = c("RadioGroup1");
    RadioGroup1->Items->Add(c("Item1"));
    RadioGroup1->Items->Add(c("Item2"));
    ListaImpresion->Hint = h("ListaImpresion");
    BotonAceptar->Hint = h("BotonAceptar");
    BotonCancelar->Hint = h("CotonCancelar");
    ComboBox1->ItemIndex = 0;
    eleccion_ = std::make_unique<Eleccion_Arbol>(ListaImpresion, Label3, Label4, BotonAceptar);

    RadioGroup1->OnClick = [this](TObject* s) { RadioGroup1Click(s); };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    BotonAceptar->OnClick = [this](TObject* s) { BotonAceptarClick(s); };
    BotonCancelar->OnClick = [this](TObject*) { Close(); };
    // Each showing starts from "all" with nothing selected in the tree, even when Preparar was not
    // called again.
    OnShow = [this](TObject*) {
        ComboBox1->ItemIndex = 0;
        for (int i = 0; i < ListaImpresion->Items->Count; ++i)
            ListaImpresion->Items->Item(i)->Selected = false;
        eleccion_->Activar(false);
        ListaImpresion->Color = clInactiveBorder;
    };
    OnClose = [this](TObject*, TCloseAction&) {
        // The document given to Preparar must still exist here. A null one is fine, as
        // Marcar_Documento tests for it.
        Marcar_Documento(documento_, Estado_En_Documento);
        if (AlCerrar)
            AlCerrar();
    };
}

// The job data is copied, while the document is only pointed to.
void TVentanaImpresion::Preparar(Cabecera* documento, const Trabajo_Impresion& trabajo)
{
    documento_ = documento;
    trabajo_ = trabajo;
    Rellenar_Arbol_Eleccion(ListaImpresion, documento);
    ListaImpresion->FullCollapse();
    ComboBox1->ItemIndex = 0;
    eleccion_->Activar(false);
    BotonAceptar->Enabled = true;
    RadioGroup1->ItemIndex = 0;
    // Called directly, so the colours are set even when the index was 0 already and no click event
    // follows.
    RadioGroup1Click(nullptr);
}

// Only index 1 gives black and white; 0, or -1 for nothing chosen, gives colour. The whole colour
// set is replaced.
void TVentanaImpresion::RadioGroup1Click(TObject*)
{
    // By the item's place: with equal texts black and white stays reachable.
    Impresion.Colores = Colores_Modo(RadioGroup1->ItemIndex != 1, Impresion.Paleta);
}

void TVentanaImpresion::ComboBox1Change(TObject*) { eleccion_->Cambiar_Modo(ComboBox1->ItemIndex == 1); }

void TVentanaImpresion::ListaImpresionClick(TObject*) { eleccion_->Clic(); }

void TVentanaImpresion::BotonAceptarClick(TObject*)
{
    // The marks must be set before the run, because they alone tell Imprimir_Documento which
    // graphs were chosen.
    if (ComboBox1->ItemIndex == 0)
        Marcar_Documento(documento_, Estado_Para_Imprimir);
    else
        Marcar_Eleccion(documento_, Nodos_Eleccion(ListaImpresion), Estado_Para_Imprimir);
    // Refusing the printer ends this dialog too; Close fires OnClose, which takes back the marks
    // just set.
    if (!PrintDialog1->Execute()) {
        Close();
        return;
    }
    // Printer() is the program's one shared printer object, the same that the print dialog has
    // just set up.
    const Resultado_Impresion r = Imprimir_Documento(Printer(), Impresion, documento_, trabajo_);
    // After a failure there is no Close, so the marks stay until the dialog is closed or the next
    // Aceptar marks again.
    if (!r.Correcto) {
        if (AlFallar)
            AlFallar(r.Error);
        return;
    }
    Close();
}
