/*
 * Builds a document window, fills its tree from the document and shows whichever node is selected.
 * The constructor makes the controls first and then loads pictures and texts into them;
 * CargarDatos later turns Documento into LOG nodes with graph children, each node carrying a
 * pointer to its item. Moving the selection runs ListaGraficasChanging, which saves the
 * description, and then ListaGraficasChange, which switches between the LOG view and the decoded
 * graph. The texts and the marker state are globals shared between windows, so the selection
 * handler sets the marker afresh. Closing asks about unsaved work before the window frees itself
 * and its document.
 */
#include "graphviewer/childwin.h"

#include "common/imagenes.h"
#include "common/textos.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "graphviewer/nombre.h"
#include "platform/win/sys.h"

// Refilled whenever a window is constructed, through Poner_Textos. CargarDatos and
// ListaGraficasChange read it at the time of use, so a window already open takes up new texts at
// its next selection.
Textos_Hija Textos_Ventana_Hija;
// Holds one graph's marker at a time; the position kept per graph lives in PosicionMarcador and is
// copied in here when the graph is selected.
Estado_Marcador Marcador;

namespace {

constexpr TColor Color_Fondo = 0xE8E8E8;
constexpr TColor Color_Banda = 0xB0B0B0;
constexpr TColor Amarillo = 0x00FFFF;
constexpr int Columna_Valores = 88;   // where the information panel's values start

TLabel* Etiqueta(TWinControl* padre, int left, int top, const AnsiString& texto = "")
{
    auto* l = new TLabel(padre);
    l->Left = left;
    l->Top = top;
    l->Caption = texto;
    l->Transparent = true;
    return l;
}

TShape* Banda(TWinControl* padre, int left, int top, int w, int h)
{
    auto* s = new TShape(padre);
    s->SetBounds(left, top, w, h);
    s->Shape = stRoundRect;
    s->Brush->Color = Color_Banda;
    s->Pen->Style = psClear;
    return s;
}

TBitBtn* Boton(TWinControl* padre, int left, int top, const AnsiString& texto)
{
    auto* b = new TBitBtn(padre);
    b->SetBounds(left, top, 145, 28);
    b->Caption = texto;
    return b;
}

void Glifo(TBitBtn* b, const TImageList* lista)
{
    Copiar_Imagen({lista, 0}, b->Glyph);
}

void Imagen(TImage* i, const TImageList* lista)
{
    Copiar_Imagen({lista, 0}, i->Picture->Bitmap());
}

} // namespace

void Leer_Textos_Hija(const std::string& fichero)
{
    auto t = [&](const char* seccion, const AnsiString& clave) { return Leer_Texto(fichero, seccion, clave); };
    Textos_Hija& x = Textos_Ventana_Hija;
    x.Label_FechaDescarga = t("HIJA-CAPTION", "Label_FechaDescarga");
    x.Label_FechaDescarga_cont = t("HIJA-CAPTION", "Label_FechaDescarga_cont");
    x.Label_FechaGrafica_TZEO = t("HIJA-CAPTION", "Label_FechaGrafica_TZEO");
    x.Label_FechaGrafica_Grafica = t("HIJA-CAPTION", "Label_FechaGrafica_Grafica");
    x.GroupBox3_TZEO = t("HIJA-CAPTION", "GroupBox3_TZEO");
    x.GroupBox3_Grafica = t("HIJA-CAPTION", "GroupBox3_Grafica");
    x.GroupBox3_Grafica_cont = t("HIJA-CAPTION", "GroupBox3_Grafica_cont");
    x.BotonEliminar_TZEO = t("HIJA-CAPTION", "BotonEliminar_TZEO");
    x.BotonEliminar_Grafica = t("HIJA-CAPTION", "BotonEliminar_Grafica");
    x.BotonRenombrar_TZEO = t("HIJA-CAPTION", "BotonRenombrar_TZEO");
    x.BotonRenombrar_Grafica = t("HIJA-CAPTION", "BotonRenombrar_Grafica");
    x.BotonEliminarH_TZEO = t("HIJA-HINT", "BotonEliminarH_TZEO");
    x.BotonEliminarH_Grafica = t("HIJA-HINT", "BotonEliminarH_Grafica");
    x.BotonRenombrarH_TZEO = t("HIJA-HINT", "BotonRenombrarH_TZEO");
    x.BotonRenombrarH_Grafica = t("HIJA-HINT", "BotonRenombrarH_Grafica");
    for (int i = 0; i < 12; ++i)
        x.TextosFijos[i] = t("HIJA-GRAFICA", "TextosFijos" + IntToStr(i));
    // Copied from the array, so this must follow the loop that fills it.
    x.TextoNivel = x.TextosFijos[1];
    x.FrecVA = t("HIJA-GRAFICA", "FrecVA") + ":";
    x.FrecCN = t("HIJA-GRAFICA", "FrecCN") + ":";
    x.NivelVA = t("HIJA-GRAFICA", "NivelVA") + ":";
    x.NivelCN = t("HIJA-GRAFICA", "NivelCN") + ":";
    x.Terrestre = t("HIJA-GRAFICA", "Terrestre");
    x.Satelite = t("HIJA-GRAFICA", "Satelite");
    x.ver_hold = t("HIJA-GRAFICA", "ver_hold");
}

TMDIChild::TMDIChild(TComponent* AOwner) : TForm(AOwner)
{
    Crear_Controles();
    Poner_Textos();
    DoubleBuffered = true;
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TMDIChild::~TMDIChild()
{
    // The window owns its document and releases it here. The tree nodes hold bare pointers into
    // it, so nothing may read their Data from this point on.
    Liberar_Documento(Documento);
    Documento = nullptr;
}

void TMDIChild::Crear_Controles()
{
    FormStyle = fsMDIChild;
    Width = 960;
    Height = 599;
    Constraints->MinWidth = 960;
    Constraints->MinHeight = 594;
    Color = Color_Fondo;
    BorderIcons = {biSystemMenu, biMinimize};
    Position = poDefault;
    Scaled = false;
    Font->Name = "MS Sans Serif";
    Font->Size = 8;

    Shape3 = Banda(this, 0, 0, 937, 19);
    Label_FechaDescarga = Etiqueta(this, 8, 3);
    Label_FechaDescarga->SetBounds(8, 3, 394, 13);
    Label_FechaDescarga->Font->Color = clWhite;
    Label_FechaDescarga->Font->Style = {fsBold};

    GroupBox2 = new TGroupBox(this);
    GroupBox2->SetBounds(0, 20, 185, 461);
    GroupBox2->Caption = "Lista de gráficas";
    GroupBox2->Font->Style = {fsBold};
    ListaGraficas = new TTreeView(GroupBox2);
    ListaGraficas->SetBounds(8, 16, 165, 345);
    ListaGraficas->HideSelection = false;
    ListaGraficas->Indent = 19;
    ListaGraficas->ReadOnly = true;
    ListaGraficas->Font->Style = {};
    // The Spanish caption lasts only until a node is selected: ListaGraficasChange sets this one
    // and the next according to whether the node is a LOG or a graph.
    BotonEliminar = Boton(GroupBox2, 16, 373, "Eliminar gráfica");
    BotonRenombrar = Boton(GroupBox2, 16, 418, "Renombrar Gráfica");
    BotonImprimir = Boton(this, 16, 490, "Imprimir");
    BotonExcel = Boton(this, 16, 528, "Exportar a Excel");

    GroupBox3 = new TGroupBox(this);
    GroupBox3->SetBounds(192, 20, 745, 537);
    GroupBox3->Font->Style = {fsBold};
    Shape4 = Banda(GroupBox3, 5, 19, 732, 19);
    Label_FechaGrafica = Etiqueta(GroupBox3, 8, 21);
    Label_FechaGrafica->SetBounds(8, 21, 256, 13);
    Label_FechaGrafica->Font->Color = clWhite;
    Label_FechaGrafica->Font->Style = {fsBold};
    Image5 = new TImage(GroupBox3);
    // Covers the same area as Panel1 and the upper part of Panel2; ListaGraficasChange shows this
    // picture for a LOG and the panels for a graph.
    Image5->SetBounds(2, 38, 741, 400);
    Image5->Center = true;

    Panel1 = new TPanel(GroupBox3);
    Panel1->SetBounds(5, 44, 541, 389);
    Panel1->BevelOuter = bvNone;
    Panel1->BevelInner = bvLowered;
    // Dark as the meter's screen: the corner and centre labels are light.
    Panel1->Color = clBlack;
    Panel1->Font->Style = {};
    Crear_Panel_Trazado();

    GroupBox1 = new TGroupBox(GroupBox3);
    GroupBox1->SetBounds(8, 437, 537, 91);
    GroupBox1->Caption = "  ";
    LabelDescripcion = Etiqueta(GroupBox1, 8, 0);
    Label_NombreLOG = Etiqueta(GroupBox1, 136, 0);
    MemoDescripcion = new TMemo(GroupBox1);
    MemoDescripcion->SetBounds(8, 16, 521, 63);
    MemoDescripcion->Font->Name = "Courier";
    MemoDescripcion->Font->Size = 8;
    MemoDescripcion->Font->Style = {};
    MemoDescripcion->MaxLength = 154;

    Panel2 = new TPanel(GroupBox3);
    Panel2->SetBounds(552, 44, 185, 485);
    Panel2->BevelOuter = bvNone;
    Panel2->BevelInner = bvRaised;
    Panel2->Color = Color_Fondo;
    Panel2->Visible = false;
    Panel2->Font->Style = {};
    Crear_Panel_Informacion();

    ListaGraficas->OnChange = [this](TObject* s, TTreeNode* n) { ListaGraficasChange(s, n); };
    ListaGraficas->OnChanging = [this](TObject* s, TTreeNode* n, bool& a) { ListaGraficasChanging(s, n, a); };
    ListaGraficas->OnDblClick = [this](TObject* s) { BotonRenombrarClick(s); };
    ListaGraficas->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { ListaGraficasKeyDown(s, k, sh); };
    ListaGraficas->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ListaGraficasMouseDown(s, b, sh, x, y);
    };
    BotonEliminar->OnClick = [this](TObject* s) { BotonEliminarClick(s); };
    BotonRenombrar->OnClick = [this](TObject* s) { BotonRenombrarClick(s); };
    BotonImprimir->OnClick = [this](TObject* s) { BotonImprimirClick(s); };
    BotonExcel->OnClick = [this](TObject* s) { BotonExcelClick(s); };
    MemoDescripcion->OnKeyPress = [this](TObject* s, char& k) { MemoDescripcionKeyPress(s, k); };
    MemoDescripcion->OnChange = [this](TObject* s) { MemoDescripcionChange(s); };
    MemoDescripcion->OnExit = [this](TObject* s) { MemoDescripcionExit(s); };
}

void TMDIChild::Crear_Panel_Trazado()
{
    Shape2 = new TShape(Panel1);
    // The frame leaves two pixels around Image1: it runs from 13 to 13 + 516 = 529 across and from
    // 14 to 306 down, while the image covers 15 to 527 and 16 to 304.
    Shape2->SetBounds(13, 14, 516, 292);
    Shape2->Brush->Style = bsClear;
    Shape2->Pen->Width = 2;
    Shape2->Pen->Color = 0x00FF00;
    auto imagen = [&](int left, int top, int w, int h) {
        auto* i = new TImage(Panel1);
        i->SetBounds(left, top, w, h);
        // The bitmap gets the control's own size, so a pixel drawn at x, y appears at the same x,
        // y that the mouse handlers receive.
        i->Picture->Bitmap()->SetSize(w, h);
        i->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            Image1MouseDown(s, b, sh, x, y);
        };
        i->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image1MouseMove(s, sh, x, y); };
        i->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            Image1MouseUp(s, b, sh, x, y);
        };
        return i;
    };
    Image1 = imagen(15, 16, 512, 288);
    // The two strips sit directly above and below the frame, one ending at 14 and the other
    // starting at 306. They share Image1's left edge, width and mouse handlers, so an X means the
    // same column in the three images.
    Image3 = imagen(15, 4, 512, 10);
    Image4 = imagen(15, 306, 512, 10);
    auto referencia = [&](int top) {
        TLabel* l = Etiqueta(Panel1, 16, top);
        l->SetBounds(16, top, 39, 37);
        l->Font->Color = clWhite;
        l->Font->Style = {fsBold};
        l->Font->Size = 24;
        return l;
    };
    Label_ref1 = referencia(8);
    Label_ref2 = referencia(96);
    Label_ref3 = referencia(192);

    Label_IzquierdaArriba = Etiqueta(Panel1, 13, 319);
    Label_IzquierdaAbajo = Etiqueta(Panel1, 16, 351);
    Shape1 = new TShape(Panel1);
    Shape1->SetBounds(212, 312, 121, 48);
    Shape1->Pen->Style = psClear;
    Label_Centro = Etiqueta(Panel1, 212, 319);
    Label_Centro->SetBounds(212, 319, 121, 37);
    Label_Centro->AutoSize = false;
    Label_Centro->Alignment = taCenter;
    Label_CentroAbajo = Etiqueta(Panel1, 202, 361);
    Label_CentroAbajo->SetBounds(202, 361, 141, 16);
    Label_CentroAbajo->AutoSize = false;
    Label_CentroAbajo->Alignment = taCenter;
    Label_CentroAbajo->Font->Color = clWhite;
    Label_CentroAbajo->Font->Style = {fsBold};
    Label_CentroAbajo->Font->Size = 10;
    Label_DerechaArriba = Etiqueta(Panel1, 514, 316);
    Label_DerechaAbajo = Etiqueta(Panel1, 514, 351);

    auto simbolo = [&](int left, int top, int w, int h) {
        auto* i = new TImage(Panel1);
        i->SetBounds(left, top, w, h);
        i->Stretch = true;
        i->Transparent = true;
        i->Visible = false;
        return i;
    };
    Marca1 = simbolo(0, 0, 12, 18);
    Marca2 = simbolo(0, 0, 12, 9);
    Image_Marca1 = simbolo(13, 322, 12, 18);
    Image_Marca2 = simbolo(454, 327, 12, 9);

    // The corner and centre labels as the meter's screen shows them.
    Label_IzquierdaArriba->Font->Color = Amarillo;
    Label_IzquierdaAbajo->Font->Color = Amarillo;
    Shape1->Brush->Color = 0xFF0000;
    for (TLabel* l : {Label_IzquierdaArriba, Label_IzquierdaAbajo, Label_DerechaArriba, Label_DerechaAbajo,
                      Label_Centro}) {
        l->Font->Name = "Ms Sans Serif";
        l->Font->Size = 18;
    }
    Label_Centro->Top = 319;
    // Follows the loop because that sets size 18 on the centre label too; the 24 must come last to
    // hold.
    Label_Centro->Font->Size = 24;
    Label_Centro->Font->Color = Amarillo;
    for (TLabel* l : {Label_IzquierdaArriba, Label_IzquierdaAbajo}) {
        l->Left = 13;
        l->Alignment = taLeftJustify;
    }
    for (TLabel* l : {Label_DerechaArriba, Label_DerechaAbajo}) {
        l->Left = 516;
        l->Alignment = taRightJustify;
    }
}

void TMDIChild::Crear_Panel_Informacion()
{
    auto grupo = [&](int top, int h) {
        auto* g = new TGroupBox(Panel2);
        g->SetBounds(8, top, 169, h);
        return g;
    };
    // Captions end a few pixels before the values' column whatever their
    // language's length; the design's left edge only starts them off.
    auto fila = [&](TGroupBox* g, int left, int top, const AnsiString& texto, TLabel*& titulo, TLabel*& valor) {
        titulo = Etiqueta(g, left, top, texto);
        // An autosized, right-justified label keeps its right edge when the caption changes, so
        // the texts Poner_Textos sets later grow to the left, away from the values.
        titulo->Alignment = taRightJustify;
        // A caption 60 pixels wide gets 88 - 3 - 60 = 25 as its left edge and ends at 85. The
        // width is read after Etiqueta has set the caption, so it is that of the text.
        titulo->SetBounds(Columna_Valores - 3 - titulo->Width, top, titulo->Width, titulo->Height);
        valor = Etiqueta(g, Columna_Valores, top);
    };
    GroupBox4 = grupo(16, 113);
    Shape5 = new TShape(GroupBox4);
    Shape5->SetBounds(3, 16, 160, 89);
    Shape5->Brush->Color = clBlack;
    fila(GroupBox4, 25, 24, "Frecuencia: ", Label0, Label_FM);
    fila(GroupBox4, 57, 54, "Nivel:", Label1, Label_NM);
    fila(GroupBox4, 34, 84, "Nivel hold:", Label2, Label_NivelHold);
    Label_FM->Font->Style = {fsBold};
    Label1->Font->Color = clWhite;
    Label_NM->Font->Color = clWhite;
    Label_NM->Font->Style = {fsBold};
    Label_NivelHold->Font->Style = {fsBold};
    // A check box in spite of its name, so a second click clears it again. Its 12 pixels sit to
    // the left of the hold row, on the black block.
    RadioButton1 = new TCheckBox(GroupBox4);
    RadioButton1->SetBounds(8, 85, 12, 12);
    RadioButton1->Color = clBlack;
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };

    GroupBox5 = grupo(140, 229);
    fila(GroupBox5, 46, 24, "Banda:", Label3, Label_Banda);
    fila(GroupBox5, 24, 54, "Fre. central:", Label4, Label_FC);
    fila(GroupBox5, 24, 84, "Frec. inicial:", Label5, Label_FI);
    fila(GroupBox5, 31, 114, "Frec. final:", Label6, Label_FF);
    fila(GroupBox5, 52, 144, "Span:", Label7, Label_Span);
    fila(GroupBox5, 51, 174, "RBW:", Label8, Label_RBW);
    fila(GroupBox5, 59, 204, "BW:", Label9, Label_BW);

    GroupBox6 = grupo(384, 89);
    fila(GroupBox6, 36, 24, "Frec. aux:", Label10, Label_FAux);
    fila(GroupBox6, 24, 54, "Nivel F. aux:", Label11, Label_NivelFAux);

    Label0->Font->Color = 0x0A92F5;
    Label_FM->Font->Color = 0x0A92F5;
    GroupBox4->Font->Color = 0x0A92F5;
    Label2->Font->Color = Amarillo;
    Label_NivelHold->Font->Color = Amarillo;
}

void TMDIChild::Poner_Textos()
{
    if (MainForm) {
        Glifo(BotonImprimir, MainForm->Lista_Imprimir);
        Glifo(BotonExcel, MainForm->Lista_Excel);
        Imagen(Marca1, MainForm->Lista_Rombos);
        Imagen(Image_Marca1, MainForm->Lista_Rombos);
        Imagen(Marca2, MainForm->Lista_Triangulos);
        Imagen(Image_Marca2, MainForm->Lista_Triangulos);
        Cargar_Imagen(Image5->Picture, MainForm->Carpeta() + "Imagenes/LOG.jpg");
    }
    Image5->Visible = true;
    for (TLabel* l : {Label_ref1, Label_ref2, Label_ref3})
        l->Left = 16;

    // Fills the shared texts first, since the captions at the end of this method are taken from
    // their TextosFijos.
    Leer_Textos_Hija(Fichero_Idioma);
    auto t = [&](const char* seccion, const char* clave) { return Leer_Texto(Fichero_Idioma, seccion, clave); };
    LabelDescripcion->Caption = t("HIJA-CAPTION", "LabelDescripcion") + " ";
    GroupBox2->Caption = t("HIJA-CAPTION", "GroupBox2");
    BotonImprimir->Caption = t("HIJA-CAPTION", "BotonImprimir");
    BotonExcel->Caption = t("HIJA-CAPTION", "BotonExcel");
    ListaGraficas->Hint = t("HIJA-HINT", "ListaGraficas");
    Image1->Hint = t("HIJA-HINT", "Image1");
    GroupBox1->Hint = t("HIJA-HINT", "GroupBox1");
    BotonImprimir->Hint = t("HIJA-HINT", "BotonImprimir");
    BotonExcel->Hint = t("HIJA-HINT", "BotonExcel");
    GroupBox4->Hint = t("HIJA-HINT", "GroupBox4");
    GroupBox5->Hint = t("HIJA-HINT", "GroupBox5");
    GroupBox6->Hint = t("HIJA-HINT", "GroupBox6");
    GroupBox4->Caption = t("VENTANAIMPRESION-TEXTOS", "TextosFijos0") + ":";
    GroupBox5->Caption = t("VENTANAIMPRESION-TEXTOS", "TextosFijos4") + ":";
    GroupBox6->Caption = t("VENTANAIMPRESION-TEXTOS", "TextosFijos12") + ":";
    const AnsiString* f = Textos_Ventana_Hija.TextosFijos;
    Label0->Caption = f[0] + ":";
    TLabel* fijos[] = {Label3, Label4, Label5, Label6, Label7, Label8, Label9};
    // The texts are offset by three: Label3 takes f[3] and, at i = 6, Label9 takes f[9]. The order
    // of fijos must follow the numbering of the texts in the language file.
    for (int i = 0; i < 7; ++i)
        fijos[i]->Caption = f[3 + i] + ":";
}

void TMDIChild::FormCreate(TObject*)
{
    Modificado = false;
}

// Rebuilds the tree from Documento and selects the first LOG. The result is 1 in every case, also
// with no document, when the tree stays empty and the dates are blank.
int TMDIChild::CargarDatos()
{
    // The old nodes may be gone already: no handler may act on them while the tree empties.
    cargando_ = true;
    ListaGraficas->Items->Clear();
    cargando_ = false;
    if (VentanaNombre && VentanaNombre->Visible)
        VentanaNombre->Close();
    const Textos_Hija& x = Textos_Ventana_Hija;
    const AnsiString fecha = Documento ? Documento->FechaDescarga : AnsiString();
    const AnsiString hora = Documento ? Documento->HoraDescarga : AnsiString();
    Label_FechaDescarga->Caption = x.Label_FechaDescarga + " " + fecha + " " + x.Label_FechaDescarga_cont + " " + hora;
    Vaciar_Descripcion();
    int cuenta = 0;
    // LOGs in a state other than Estado_En_Documento stay in the list but get no node and are not
    // counted, so NumeroLOGs equals the number of top-level nodes.
    for (LOG* log = Documento ? Documento->PrimerLOG : nullptr; log; log = log->Siguiente) {
        if (log->Estado != Estado_En_Documento)
            continue;
        // Nodes know their document items: names may repeat within a document.
        TTreeNode* nodo = ListaGraficas->Items->AddObject(nullptr, log->Nombre, log);
        for (Grafica* g = log->PrimeraGrafica; g; g = g->Siguiente) {
            ListaGraficas->Items->AddChildObject(nodo, g->Nombre, g);
            // The view is set here only for a graph that has a hold trace and a type that supports
            // one; other graphs keep the Vista they had.
            if (g->TrazaHold && Tiene_Traza_Hold(g->Captura.Tipo))
                g->Vista = "con";
            // Half of the plot's 512 columns: a reload puts the markers of the listed graphs back
            // to the middle.
            g->PosicionMarcador = 256;
        }
        ++cuenta;
    }
    NumeroLOGs = cuenta;
    // The current LOG and the memo are matched before the selection is set, because selecting can
    // run ListaGraficasChanging, which calls GuardarDescripcion on what is there.
    LOGActual = Documento ? Documento->PrimerLOG : nullptr;
    GraficaActual = nullptr;
    Rellenar_Descripcion(LOGActual);
    if (TTreeNode* primero = ListaGraficas->Items->GetFirstNode())
        ListaGraficas->Selected = primero;
    // Taken after the selection, which may have changed LOGActual through the node's Data. A graph
    // is thus current while the tree still stands on its LOG.
    GraficaActual = LOGActual ? LOGActual->PrimeraGrafica : nullptr;
    return 1;
}

void TMDIChild::ListaGraficasChanging(TObject*, TTreeNode*, bool& AllowChange)
{
    AllowChange = true;
    if (cargando_)
        return;
    // Runs while the old node is still selected. The memo is saved before it is emptied; the other
    // order would leave GuardarDescripcion an empty memo to work from.
    GuardarDescripcion();
    Vaciar_Descripcion();
}

// Shows the node in one of two layouts. Level 0 is a LOG, with the picture and an editable
// description; below it is a graph, which is decoded, painted and given its information panel,
// with the description locked. Nothing happens while CargarDatos empties the tree, and a null node
// ends the call once NodoActual is dealt with.
void TMDIChild::ListaGraficasChange(TObject*, TTreeNode* Node)
{
    if (cargando_)
        return;
    // desdeHold_ lasts for one call: it keeps NodoActual as it was, and is cleared before the null
    // test so that it can't reach the next selection.
    if (!desdeHold_)
        NodoActual = Node;
    desdeHold_ = false;
    if (!Node)
        return;
    if (MainForm)
        MainForm->Guardarcomo->Enabled = true;
    // The marker state still holds what the last selection, perhaps in another window, left in it.
    // It goes back to the middle with no symbols; a graph then brings its own position further
    // down.
    Marcador.PosicionAnterior = 256;
    Marcador.IndiceLectura = 256;
    Marcador.Simbolo1 = false;
    Marcador.Simbolo2 = false;
    MemoDescripcion->SelStart = 0;
    const Textos_Hija& x = Textos_Ventana_Hija;

    if (Node->Level == 0) {
        Image5->Visible = true;
        Panel2->Visible = false;
        Label_FechaGrafica->Caption = x.Label_FechaGrafica_TZEO + " " + IntToStr(Node->Count);
        Panel1->Visible = false;
        BotonEliminar->Caption = x.BotonEliminar_TZEO;
        BotonRenombrar->Caption = x.BotonRenombrar_TZEO;
        BotonEliminar->Hint = x.BotonEliminarH_TZEO;
        BotonRenombrar->Hint = x.BotonRenombrarH_TZEO;
        if (auto* log = static_cast<LOG*>(static_cast<void*>(Node->Data)))
            LOGActual = log;
        const AnsiString nombre = LOGActual ? LOGActual->Nombre : AnsiString();
        GroupBox3->Caption = x.GroupBox3_TZEO + " " + nombre;
        Label_NombreLOG->Caption = nombre + ":";
        // The name starts where the translated caption ends: with left 8 and width 70 it goes to
        // 78.
        Label_NombreLOG->Left = LabelDescripcion->Left + LabelDescripcion->Width;
        Vaciar_Descripcion();
        Rellenar_Descripcion(LOGActual);
        MemoDescripcion->Enabled = true;
        MemoDescripcion->Color = clWhite;
        return;
    }

    Image5->Visible = false;
    Panel1->Visible = true;
    BotonEliminar->Caption = x.BotonEliminar_Grafica;
    BotonRenombrar->Caption = x.BotonRenombrar_Grafica;
    BotonEliminar->Hint = x.BotonEliminarH_Grafica;
    BotonRenombrar->Hint = x.BotonRenombrarH_Grafica;
    Image_Marca1->Visible = false;
    Image_Marca2->Visible = false;
    const AnsiString padre = Node->Parent()->Text;
    GraficaActual = static_cast<Grafica*>(static_cast<void*>(Node->Data));
    if (!GraficaActual) {
        // The tree and the document are out of step: show nothing of a graph.
        Panel1->Visible = false;
        Panel2->Visible = false;
        return;
    }
    // Each graph remembers its own marker place; this has to precede Mostrar_Lectura, which is
    // given the position.
    Marcador.Posicion = GraficaActual->PosicionMarcador;
    if (auto* log = static_cast<LOG*>(static_cast<void*>(Node->Parent()->Data)))
        LOGActual = log;
    Label_NombreLOG->Caption = (LOGActual ? LOGActual->Nombre : AnsiString()) + " ";
    Label_NombreLOG->Left = LabelDescripcion->Left + LabelDescripcion->Width;
    const std::uint8_t m = GraficaActual->Captura.TipoMedida;
    // Disabled only when a hold trace exists and the kind is 2, 3, 4, 6 or 7. Kind 3 without the
    // trace, or kind 5 with it, leaves the box enabled.
    RadioButton1->Enabled = !(GraficaActual->TrazaHold && (m == 2 || m == 3 || m == 4 || m == 6 || m == 7));
    GroupBox3->Caption = x.GroupBox3_Grafica + " " + Node->Text + " " + x.GroupBox3_Grafica_cont + " " + padre;
    // Starts from a fresh structure, so a field the decoder doesn't set can't keep the previous
    // graph's value.
    DatosMostrados = DatosGrafica();
    // Decoding comes before the captions, the reading and the information panel; the date and time
    // just below are already its results.
    InterpretarDatos(GraficaActual, DatosMostrados, x.TextoNivel);
    Label_FechaGrafica->Caption = x.Label_FechaGrafica_Grafica + " " + DatosMostrados.TextoFecha + " "
                                  + x.Label_FechaDescarga_cont + " " + DatosMostrados.TextoHora;
    Mostrar_Lectura(Marcador.Posicion);
    Pintar();
    InfoAdicional();
    Panel2->Visible = true;
    Vaciar_Descripcion();
    Rellenar_Descripcion(LOGActual);
    MemoDescripcion->Enabled = false;
    MemoDescripcion->Color = 0xDFDFDF;
    Etiquetas_Trazado();
}

void TMDIChild::ListaGraficasMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    PosicionRaton = TPoint(X, Y);
}

void TMDIChild::ListaGraficasKeyDown(TObject* Sender, WORD& Key, TShiftState)
{
    if (Key == VK_DELETE)
        BotonEliminarClick(Sender);
}

void TMDIChild::FormCloseQuery(TObject* Sender, bool& CanClose)
{
    if (Ocupada) {
        CanClose = false;
        return;
    }
    // A changed document is asked about even when its file has gone meanwhile.
    const bool deFichero = Modificado && !DeDescarga;
    // Three cases: a changed document from a file asks with message 9, a downloaded one asks with
    // message 10 whether changed or not, and an unchanged file closes without a question.
    if (!deFichero && !DeDescarga)
        return;
    const int respuesta = Mostrar_Mensaje(deFichero ? 9 : 10, Titulo_Informacion, MB_YESNOCANCEL | MB_ICONINFORMATION);
    if (respuesta == IDCANCEL) {
        CanClose = false;
        return;
    }
    CanClose = true;
    if (respuesta == IDYES && MainForm) {
        // The window stays when its document could not be saved.
        const bool guardado = deFichero && FileExists(NombreFichero) ? MainForm->FileSave1Execute(Sender, this)
                                                                    : MainForm->FileSaveAs1Execute(Sender, this);
        CanClose = guardado;
    }
}

void TMDIChild::FormClose(TObject*, TCloseAction& Action)
{
    // An MDI child would by default only be minimised; caFree destroys the form, and its
    // destructor releases the document.
    Action = caFree;
    // This window is still counted here, as it is freed later: with two open the count is 2 and
    // the commands stay, with one they are switched off.
    if (MainForm && MainForm->MDIChildCount <= 1)
        MainForm->Poner_Comandos_Documento(false);
}
