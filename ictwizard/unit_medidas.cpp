/*
 * Builds the measurement window in code and ties its controls to their handlers. The constructor
 * creates the controls, binds the events, sets the columns that do not depend on the installation
 * and resets the step flags. ArreglaListas comes later, once report type, branch count and
 * satellite reception are known, and extends those columns to match. The result lists are then
 * filled by the step handlers, which rely on the column order set here. The flags for finished
 * steps also decide whether the main window's report commands are enabled when this window becomes
 * active.
 */
#include "ictwizard/unit_medidas.h"

#include "common/imagenes.h"
#include "ictwizard/principal.h"
#include "ictwizard/ventana_macros.h"
#include "platform/vcl/cp1252.h"

// May point to a window or be null; the destructor clears it when it names the window being
// destroyed.
TVentanaMedidas* VentanaMedidas = nullptr;

namespace {

// VCL colours are ordered blue, green, red; with three equal bytes both values are greys whichever
// way they are read.
constexpr TColor Color_Fondo = 0xE8E8E8;
constexpr TColor Color_Titulo = 0xB0B0B0;

// A read-only report grid that selects whole rows. `multi` is false for the list of measurements
// and true for the result lists.
TListView* Lista(TWinControl* padre, int x, int y, int w, int h, bool multi)
{
    auto* l = new TListView(padre);
    l->SetBounds(x, y, w, h);
    l->ViewStyle = vsReport;
    l->GridLines = true;
    l->ReadOnly = true;
    l->RowSelect = true;
    l->MultiSelect = multi;
    return l;
}

// A grey rounded band without outline, used as the background of a Rotulo. It is created before
// its label, which is then placed a few pixels inside it.
TShape* Titulo(TWinControl* padre, int x, int y, int w, int h)
{
    auto* s = new TShape(padre);
    s->SetBounds(x, y, w, h);
    s->Shape = stRoundRect;
    s->Brush->Color = Color_Titulo;
    s->Pen->Style = psClear;
    return s;
}

// Transparent, so the grey band shows behind the white text. The 600 pixels leave room for the
// long captions; Label2 is resized afterwards for two lines.
TLabel* Rotulo(TWinControl* padre, int x, int y, const AnsiString& texto)
{
    auto* l = new TLabel(padre);
    l->SetBounds(x, y, 600, 13);
    l->Caption = texto;
    l->Transparent = true;
    l->Font->Color = clWhite;
    l->Font->Name = "MS Sans Serif";
    l->Font->Size = 8;
    return l;
}

// Pages and page controls belong to the form, placed by PageControl and Parent:
// a page owned by a page control inside another page does not outlive its widget.
TTabSheet* Pagina(TPageControl* pc, const AnsiString& caption, int imagen)
{
    auto* t = new TTabSheet(pc->ParentForm());
    t->PageControl = pc;
    t->Caption = caption;
    t->ImageIndex = imagen;
    return t;
}

TPageControl* Paginas(TWinControl* padre, int x, int y, int w, int h)
{
    // Falls back to the container as owner when it reports no parent form.
    auto* pc = new TPageControl(padre->ParentForm() ? static_cast<TComponent*>(padre->ParentForm()) : padre);
    pc->Parent = padre;
    pc->SetBounds(x, y, w, h);
    // The tabs are painted by PageControl2DrawTab, which Enlazar_Eventos attaches to each page
    // control made here.
    pc->OwnerDraw = true;
    pc->Canvas->Brush->Color = Color_Fondo;
    return pc;
}

TBitBtn* Boton(TWinControl* padre, int x, int y, const AnsiString& caption)
{
    auto* b = new TBitBtn(padre);
    b->SetBounds(x, y, 169, 33);
    b->Caption = caption;
    return b;
}

// In a fixed-pitch font the figures of one column line up from row to row.
void Poner_Fuente_Fija(TControl* c)
{
    c->Font->Name = "Courier New";
    c->Font->Size = 8;
}

// Sets caption and width of column i and first adds whatever columns are missing up to it. On an
// existing column it only renames and resizes: with 5 columns, i = 6 adds two, and i = 3 adds
// none.
void Columna(TListView* l, int i, const AnsiString& caption, int ancho)
{
    while (l->Columns->Count <= i)
        l->Columns->Add();
    l->Columns->Items(i)->Caption = caption;
    l->Columns->Items(i)->Width = ancho;
}

void Nueva_Columna(TListView* l, const AnsiString& caption, int ancho)
{
    // The count before the call is the index of the next column, so Columna adds exactly one.
    Columna(l, l->Columns->Count, caption, ancho);
}

} // namespace

// The controls must exist before events and columns are attached to them. EstadoAyuda comes after
// the step flags have been reset, the same order ArreglaListas keeps.
TVentanaMedidas::TVentanaMedidas(TComponent* AOwner) : TForm(AOwner)
{
    Crear_Controles();
    Enlazar_Eventos();
    FechaLista = "";
    HoraLista = "";
    NombreFichero = "";
    PanelInformes->Visible = false;
    Columnas_Fijas();
    PasoAsistente = -1;
    PasoEntradaHecho = PasoSalidaHecho = PasoFIHecho = PasoTomasHecho = 0;
    EstadoAyuda(true);
    OpenDialog->InitialDir = ToUtf8(Ruta_Abrir);
}

TVentanaMedidas::~TVentanaMedidas()
{
    // A picker still offering registers to this window must not reach it.
    Olvidar_Destino_Descarga(this);
    // Cleared only if it still names this window, so that destroying one window does not drop the
    // pointer to another.
    if (VentanaMedidas == this)
        VentanaMedidas = nullptr;
}

void TVentanaMedidas::Crear_Controles()
{
    // An MDI child first: a fixed border set on a top-level window would fix its size.
    FormStyle = fsMDIChild;
    Caption = "1";
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons{biSystemMenu, biMinimize};
    Color = Color_Fondo;
    Position = poMainFormCenter;
    Scaled = false;
    ClientWidth = 681;
    ClientHeight = 751;
    Font->Name = "MS Sans Serif";
    Font->Size = 8;
    // The cast gives null when the owner is not the main window; the form is then built without a
    // window menu.
    if (auto* principal = dynamic_cast<TVentanaPrincipal*>(Owner()))
        WindowMenu = principal->Ventana1;

    // Marks in the result lists are indices into this list. The step handlers attach it to a list
    // through Preparar_Marcas.
    ImageList1 = new TImageList(this);
    Crear_Pagina_Medidor();
    Crear_Paginas_Resultados();
    Crear_Ayuda();

    PrintDialog1 = new TPrintDialog(this);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->Filter = "Archivos de Registros (*.gre)|*.GRE";
    // ofNoChangeDir keeps browsing in the dialog from changing the current directory of the
    // process.
    OpenDialog->Options = TOpenOptions{ofHideReadOnly, ofNoChangeDir, ofEnableSizing};
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->DefaultExt = "doc";
    SaveDialog1->Filter = "Documento Word (*.doc)|*.DOC";
    SaveDialog1->Title = "¿Dónde desea guardar el fichero generado?";
    SaveDialog2 = new TSaveDialog(this);
    SaveDialog2->DefaultExt = "xml";
    SaveDialog2->Filter = "Archivo XML|*.xml";
    SaveDialog2->Title = "¿Dónde desea guardar el fichero .xml generado?";
    PopupMenu1 = new TPopupMenu(this);
    N1 = new TMenuItem(this);
    // A caption of "-" makes the item a separator line.
    N1->Caption = "-";
    PopupMenu1->Items->Add(N1);
}

void TVentanaMedidas::Crear_Pagina_Medidor()
{
    PageControl2 = Paginas(this, 8, 304, 665, 433);
    TabSheet8 = Pagina(PageControl2, "Medidas del medidor", 3);

    // The picture and ListView1 share the same area of the page, so only one is meant to be seen
    // at a time; FormShow starts with the picture.
    Image3 = new TImage(TabSheet8);
    Image3->SetBounds(256, 76, 377, 241);
    Image3->Stretch = true;
    Image3->Center = true;
    if (auto* principal = dynamic_cast<TVentanaPrincipal*>(Owner()))
        Cargar_Imagen(Image3->Picture, principal->Carpeta() + "Imagenes/Medidor.png");

    ListaRegistros = new TTreeView(TabSheet8);
    ListaRegistros->SetBounds(10, 24, 207, 373);
    Poner_Fuente_Fija(ListaRegistros);
    // The step handlers work on the selected node, so the selection stays visible while another
    // control has the focus.
    ListaRegistros->HideSelection = false;
    ListaRegistros->Indent = 19;
    ListaRegistros->ReadOnly = true;

    ComboBox_Ramal = new TComboBox(TabSheet8);
    // Hidden and placed over the foot of the tree. Its handler does its work for menu items, not
    // for this box.
    ComboBox_Ramal->SetBounds(12, 376, 125, 21);
    ComboBox_Ramal->Text = "Seleccione el ramal";
    ComboBox_Ramal->Visible = false;
    BitBtn3 = new TBitBtn(TabSheet8);
    BitBtn3->SetBounds(151, 377, 49, 20);
    BitBtn3->Caption = "OK";
    BitBtn3->Visible = false;
    Edit1 = new TEdit(TabSheet8);
    Edit1->SetBounds(336, 280, 153, 21);
    Edit1->Text = "Sel. medidas amplificador:";
    Edit1->Visible = false;
    ComboBox1 = new TComboBox(TabSheet8);
    ComboBox1->SetBounds(344, 280, 169, 21);
    ComboBox1->Style = csDropDownList;
    ComboBox1->Visible = false;

    ListView1 = Lista(TabSheet8, 224, 24, 429, 369, false);
    Poner_Fuente_Fija(ListView1);
}

// Three outer pages: headend amplifiers, terrestrial outlets and satellite band. The last two hold
// a page control of their own with a level page and a BER page.
void TVentanaMedidas::Crear_Paginas_Resultados()
{
    TabSheet3 = Pagina(PageControl2, "Señales en los amplificadores de cabecera", -1);
    Shape1 = Titulo(TabSheet3, 5, 8, 645, 25);
    Label3 = Rotulo(TabSheet3, 13, 14,
                    "Medidas de las señales de RF a la entrada y salida de los amplificadores (en dBuV):");
    ListaAmplis = Lista(TabSheet3, 5, 40, 645, 345, true);
    Poner_Fuente_Fija(ListaAmplis);
    ListaAmplis->HideSelection = false;

    TabSheet4 = Pagina(PageControl2, "Señales de banda terrestre en las tomas", 1);
    PageControl3 = Paginas(TabSheet4, 8, 8, 641, 377);
    TabSheet6 = Pagina(PageControl3, "Nivel", -1);
    Shape2 = Titulo(TabSheet6, 4, 4, 621, 25);
    Label4 = Rotulo(TabSheet6, 12, 10,
                    "Banda 15-862 MHz. Niveles de señal en la en toma de usuario en el mejor y en el peor caso "
                    "de cada ramal (en dBuV):");
    ListaTomas = Lista(TabSheet6, 4, 32, 621, 305, true);
    Poner_Fuente_Fija(ListaTomas);
    BitBtn4 = Boton(TabSheet6, 230, 304, "Amplitud/Frec en la banda");
    BitBtn4->Visible = false;
    TabSheet7 = Pagina(PageControl3, "BER", 1);
    Shape3 = Titulo(TabSheet7, 8, 8, 617, 25);
    Label5 = Rotulo(TabSheet7, 16, 14, "Medidas de BER en la peor toma de cada ramal:");
    ListaBER = Lista(TabSheet7, 8, 40, 617, 289, true);
    Poner_Fuente_Fija(ListaBER);

    TabSheet5 = Pagina(PageControl2, "Señales de banda satélite", 2);
    PageControl1 = Paginas(TabSheet5, 8, 8, 641, 377);
    TabSheet1 = Pagina(PageControl1, "Nivel", -1);
    Shape5 = Titulo(TabSheet1, 8, 8, 617, 33);
    // Left empty because the text depends on satellite reception; ArreglaListas writes it.
    Label2 = Rotulo(TabSheet1, 16, 18, "");
    // The satellite caption takes two lines in our fonts: the band's height
    // holds both, centred, and one line as well.
    Label2->AutoSize = false;
    Label2->WordWrap = true;
    Label2->Layout = tlCenter;
    Label2->SetBounds(16, 9, 601, 31);
    ListaFI = Lista(TabSheet1, 8, 48, 617, 289, true);
    BitBtn5 = Boton(TabSheet1, 232, 300, "Amplitud/Frec en la banda");
    BitBtn5->Visible = false;
    TabSheet2 = Pagina(PageControl1, "BER", 1);
    Shape6 = Titulo(TabSheet2, 8, 8, 620, 41);
    Label6 = Rotulo(TabSheet2, 16, 22, "Medida de BER en el peor caso de cada ramal:");
    ListaBER_sat = Lista(TabSheet2, 8, 56, 620, 281, true);

    // The form's own columns before the layouts add theirs.
    for (int i = 0; i < 4; ++i)
        ListaFI->Columns->Add();
    Columna(ListaBER_sat, 0, "Frec. del canal", 50);
    PageControl2->ActivePage = TabSheet8;
}

// The help box in the upper part, with the wizard's buttons. Its bold font is inherited by child
// controls, so those that should be plain have their style reset.
void TVentanaMedidas::Crear_Ayuda()
{
    GroupBox2 = new TGroupBox(this);
    GroupBox2->SetBounds(8, 8, 665, 289);
    GroupBox2->Caption = "Ayuda:";
    GroupBox2->Font->Style = TFontStyles{fsBold};

    LabelAyuda1 = new TMemo(GroupBox2);
    LabelAyuda1->SetBounds(8, 24, 649, 89);
    LabelAyuda1->ReadOnly = true;
    LabelAyuda1->BorderStyle = bsNone;
    LabelAyuda1->Color = Color_Fondo;
    // A negative height gives the character height in pixels, without the internal leading.
    LabelAyuda1->Font->Height = -16;
    MemoAyuda = new TMemo(GroupBox2);
    MemoAyuda->SetBounds(8, 112, 650, 121);
    MemoAyuda->ReadOnly = true;
    MemoAyuda->ScrollBars = ssVertical;
    MemoAyuda->Color = Color_Fondo;
    MemoAyuda->Font->Style = TFontStyles{};

    BitBtn2 = Boton(GroupBox2, 144, 192, "Abrir una lista de DATALOGs");
    BitBtn1 = Boton(GroupBox2, 348, 192, "Descargar DATALOGs");

    // Lies over the same spot as BitBtn1 and BitBtn2, so the report buttons take their place when
    // it is shown. The constructor hides it.
    PanelInformes = new TPanel(GroupBox2);
    PanelInformes->SetBounds(32, 187, 593, 41);
    PanelInformes->BevelOuter = bvNone;
    PanelInformes->Color = Color_Fondo;
    BotonImprimir = Boton(PanelInformes, 24, 5, "Imprimir informe");
    BotonImprimir->Visible = false;
    // \xAE is the registered sign in Windows-1252. It has to end the literal, since a hex digit
    // after it would be read as part of the escape.
    BotonWord = Boton(PanelInformes, 228, 5, "Generar informe Word\xAE");
    BotonWord->Visible = false;
    BotonFenitel = Boton(PanelInformes, 408, 5, "Exportar a formato FENITEL");

    Panel1 = new TPanel(GroupBox2);
    // Two pixels high with a lowered bevel, the panel serves as a dividing line above the
    // navigation buttons.
    Panel1->SetBounds(3, 240, 660, 2);
    Panel1->BevelOuter = bvLowered;
    BotonAtras = Boton(GroupBox2, 144, 248, "Atrás");
    BotonAtras->Enabled = false;
    BotonAtras->NumGlyphs = 2;
    BotonSiguiente = Boton(GroupBox2, 348, 248, "Siguiente");
    BotonSiguiente->Enabled = false;
    BotonSiguiente->NumGlyphs = 2;
    for (TControl* c : {static_cast<TControl*>(BitBtn2), static_cast<TControl*>(BitBtn1),
                        static_cast<TControl*>(BotonAtras), static_cast<TControl*>(BotonSiguiente)})
        c->Font->Style = TFontStyles{};
}

// Each lambda captures this window and forwards to a method, so the controls must not raise events
// after the window is gone; most of the controls are its own children.
void TVentanaMedidas::Enlazar_Eventos()
{
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnShow = [this](TObject* s) { FormShow(s); };

    for (TPageControl* pc : {PageControl2, PageControl3, PageControl1})
        pc->OnDrawTab = [this](TPageControl* c, int i, const TRect& r, bool a) { PageControl2DrawTab(c, i, r, a); };

    ListaRegistros->OnChange = [this](TObject* s, TTreeNode* n) { ListaRegistrosChange(s, n); };
    ListaRegistros->OnClick = [this](TObject* s) { ListaRegistrosClick(s); };
    ListaRegistros->OnExpanding = [this](TObject* s, TTreeNode* n, bool& a) { ListaRegistrosExpanding(s, n, a); };
    ListaRegistros->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { ListaRegistrosKeyDown(s, k, sh); };
    ListaRegistros->OnKeyUp = [this](TObject* s, WORD& k, TShiftState sh) { ListaRegistrosKeyUp(s, k, sh); };
    ListaRegistros->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ListaRegistrosMouseDown(s, b, sh, x, y);
    };
    ComboBox_Ramal->OnChange = [this](TObject* s) { ComboBox_RamalChange(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };

    ListaAmplis->OnClick = [this](TObject* s) { ListaAmplisClick(s); };
    ListaAmplis->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { ListaAmplisKeyDown(s, k, sh); };
    ListaAmplis->OnKeyPress = [this](TObject* s, char& k) { ListaAmplisKeyPress(s, k); };
    ListaAmplis->OnSelectItem = [this](TObject* s, TListItem* i, bool on) { ListaAmplisSelectItem(s, i, on); };
    // Shares ListaAmplisClick with the amplifier list; Sender is the one argument that tells the
    // handler which list was clicked.
    ListaTomas->OnClick = [this](TObject* s) { ListaAmplisClick(s); };
    ListaTomas->OnCustomDrawSubItem = [this](TObject* s, TListItem* i, int k, TCustomDrawState st, bool& d) {
        ListaTomasCustomDrawSubItem(s, i, k, st, d);
    };
    ListaTomas->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { ListaTomasKeyDown(s, k, sh); };
    ListaTomas->OnKeyPress = [this](TObject* s, char& k) { ListaAmplisKeyPress(s, k); };
    ListaTomas->OnSelectItem = [this](TObject* s, TListItem* i, bool on) { ListaTomasSelectItem(s, i, on); };
    for (TListView* l : {ListaBER, ListaFI, ListaBER_sat}) {
        l->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { ListaBERKeyDown(s, k, sh); };
        l->OnKeyPress = [this](TObject* s, char& k) { ListaBERKeyPress(s, k); };
    }
    ListaFI->OnSelectItem = [this](TObject* s, TListItem* i, bool on) { ListaAmplisSelectItem(s, i, on); };

    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BotonImprimir->OnClick = [this](TObject* s) { BotonImprimirClick(s); };
    BotonWord->OnClick = [this](TObject* s) { BotonWordClick(s); };
    BotonFenitel->OnClick = [this](TObject* s) { BotonFenitelClick(s); };
    BotonAtras->OnClick = [this](TObject* s) { BotonAtrasClick(s); };
    BotonSiguiente->OnClick = [this](TObject* s) { BotonSiguienteClick(s); };
}

// The columns known before the branch count is. A list's column k is sub-item k - 1, so their
// order must agree with the indices the step handlers use: "Entrada" is column 5 here and
// A_Entrada is 4 there.
void TVentanaMedidas::Columnas_Fijas()
{
    const struct {
        const char* caption;
        // The last two columns have no caption and are one pixel wide, so whatever their cells
        // hold stays out of view.
        int ancho;
    } medidas[] = {{"Canal", 65}, {"Frecuencia", 85}, {"Tipo medida", 93}, {"Medida", 85},
                   {"Plan de canales", 97}, {"", 1}, {"", 1}};
    for (int i = 0; i < 7; ++i)
        Columna(ListView1, i, medidas[i].caption, medidas[i].ancho);
    ListView1->Columns->Items(5)->Alignment = taRightJustify;

    const struct {
        const char* caption;
        int ancho;
    } amplis[] = {{"Tipo canal", 80}, {"Canal", 67}, {"Banda", 60}, {"Tipo medida", 70},
                  {"Frec. port", 60}, {"Entrada", 75}, {"Salida", 75}};
    for (int i = 0; i < 7; ++i)
        Columna(ListaAmplis, i, amplis[i].caption, amplis[i].ancho);

    const struct {
        const char* caption;
        int ancho;
    } tomas[] = {{"Tipo canal", 70}, {"Canal", 57}, {"Banda", 60}, {"Tipo medida", 70},
                 {"Frec. port", 60}, {"Mejor toma - R1", 75}, {"Peor toma - R1", 75}};
    for (int i = 0; i < 7; ++i)
        Columna(ListaTomas, i, tomas[i].caption, tomas[i].ancho);

    Columna(ListaBER, 0, "Canal", 140);
    Columna(ListaBER, 1, "Frecuencia", 140);
    Columna(ListaBER, 2, "Peor toma - R1", 140);
}

// Best columns of branches 1..n, then worst columns 1..n, from column `primera`.
static void Columnas_Ramales(TListView* l, int primera, int n)
{
    // `primera` + 2 is the most columns the list may have on entry when n > 1: the first two are
    // set by index and the rest appended at the end, so surplus columns would break the sequence.
    const int ancho = n == 1 ? 80 : 70;
    if (n == 1) {
        Columna(l, primera, "Mejor toma - R1", ancho);
        Columna(l, primera + 1, "Peor toma - R1", ancho);
        return;
    }
    // With n = 3 and `primera` = 5, columns 5 to 7 are the best outlets of R1 to R3 and columns 8
    // to 10 the worst. The worst of branch b is at primera + n + b - 1.
    Columna(l, primera, "Mejor toma - R1", ancho);
    Columna(l, primera + 1, "Mejor toma - R2", ancho);
    for (int b = 3; b <= n; ++b)
        Nueva_Columna(l, "Mejor toma - R" + IntToStr(b), ancho);
    for (int b = 1; b <= n; ++b)
        Nueva_Columna(l, "Peor toma - R" + IntToStr(b), ancho);
}

// Adapts the window to NumRamales, TipoInforme and Satelite, which must be set beforehand. Meant
// for one call per window: with more than one branch a second call would append the branch columns
// again.
void TVentanaMedidas::ArreglaListas()
{
    PasoAsistente = -1;
    PasoEntradaHecho = PasoSalidaHecho = PasoFIHecho = PasoTomasHecho = 0;
    EstadoAyuda(true);
    const int n = NumRamales;
    // The simulator layout needs both conditions; any other report type gets the satellite layout
    // even when Satelite is false.
    const bool sinSatelite = TipoInforme == 0 && !Satelite;
    if (sinSatelite)
        Label2->Caption = "Banda 950-2150 MHz. Medidas de tres frecuencias significativas realizadas con un "
                          "simulador de FI (dBuV):";

    Columnas_Ramales(ListaTomas, 5, n);
    // Starts at 2 because Columnas_Fijas has already made the column of R1.
    for (int b = 2; b <= n; ++b)
        Nueva_Columna(ListaBER, "Peor toma - R" + IntToStr(b), 140);
    Columna(ListaFI, 0, "Frecuencia", 100);
    Columna(ListaFI, 1, "Nivel salida simulador FI cabecera", 100);

    if (sinSatelite) {
        TabSheet1->TabVisible = true;
        TabSheet2->TabVisible = false;
        Columnas_Ramales(ListaFI, 2, n);
        return;
    }
    // With the headend's own satellite signals in the list, the simulator step counts as done from
    // the start.
    PasoFIHecho = 1;
    TabSheet1->TabVisible = true;
    TabSheet2->TabVisible = true;
    Label2->Caption = "Nivel de las señales a la entrada y salida del amplificador y en las tomas de usuario "
                      "en el mejor y peor caso de cada ramal (dBuV):";
    // Replaces the simulator caption set above. The extra output column moves the branch columns
    // from 2 to 3, matching the rows EntradaAmpli adds to ListaFI.
    Columna(ListaFI, 1, "Entrada cabecera", 80);
    Columna(ListaFI, 2, "Salida cabecera", 80);
    Columnas_Ramales(ListaFI, 3, n);
    // Appended after the frequency column, one for each branch, to match the N blank cells of a
    // new satellite BER row.
    for (int b = 1; b <= n; ++b)
        Nueva_Columna(ListaBER_sat, "BER ramal " + IntToStr(b), 70);
}

void TVentanaMedidas::FormShow(TObject*)
{
    Image3->Visible = true;
    ListView1->Visible = false;
    EstadoAyuda(true);
}

void TVentanaMedidas::FormResize(TObject*)
{
    EstadoAyuda(true);
}

static TVentanaPrincipal* Principal_De(const TVentanaMedidas* v)
{
    // Null when the owner is not the main window; the callers test for that before using it.
    return dynamic_cast<TVentanaPrincipal*>(v->Owner());
}

void TVentanaMedidas::Poner_Comandos_Informe(bool activos)
{
    TVentanaPrincipal* principal = Principal_De(this);
    // The commands belong to the main window and serve whichever child is active, so a window in
    // the background must not switch them.
    if (principal && static_cast<TForm*>(principal->ActiveMDIChild) == this)
        principal->Poner_Comandos_Informe(activos);
}

void TVentanaMedidas::FormActivate(TObject*)
{
    TVentanaPrincipal* principal = Principal_De(this);
    if (!principal)
        return;
    // Sets the shared commands again for the window just activated, since another child may have
    // left them in a different state. A value other than 0 or 1 leaves them unchanged.
    if (PasoTomasHecho == 1)
        principal->Poner_Comandos_Informe(true);
    else if (PasoTomasHecho == 0)
        principal->Poner_Comandos_Informe(false);
}

void TVentanaMedidas::FormCloseQuery(TObject*, bool& CanClose)
{
    TVentanaPrincipal* principal = Principal_De(this);
    if (principal && principal->Descargando()) {
        // The download runs on this window's behalf; it must end first.
        CanClose = false;
        return;
    }
    // Only an explicit Yes closes the window; any other result keeps it open.
    CanClose = Application->MessageBox("¿Está seguro de que desea cerrar la ventana?", "Aviso",
                                       MB_YESNO | MB_ICONWARNING) == IDYES;
}

void TVentanaMedidas::FormClose(TObject*, TCloseAction& Action)
{
    // caFree destroys the form after closing, which runs the destructor; the default for an MDI
    // child would only minimise it.
    Action = caFree;
    TVentanaPrincipal* principal = Principal_De(this);
    // The closing window is still counted, so 1 means that it is the last and no child remains for
    // the commands to act on.
    if (principal && principal->MDIChildCount == 1) {
        principal->Poner_Comandos_Ventana(false);
        principal->Poner_Comandos_Informe(false);
    }
}

// Assigns the selected LOG to a branch, chosen from a menu item whose caption ends in the branch
// number. Any other sender, including the combo box itself, is ignored.
void TVentanaMedidas::ComboBox_RamalChange(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item)
        return;
    const AnsiString caption = item->Caption;
    if (caption.IsEmpty())
        return;
    // AnsiString counts from 1, so the index Length() is the last character; this is why an empty
    // caption is turned away first. Just one digit is read: a caption ending in "3" gives branch
    // 3.
    const char digito = caption[caption.Length()];
    if (digito < '0' || digito > '9')
        return;
    const int n = digito - '0';
    TTreeNode* log = ListaRegistros->Selected;
    // Only top-level nodes, the LOGs, can be assigned; an outlet gets the mark through its LOG.
    if (!log || log->Level != 0)
        return;
    const AnsiString marca = "_Ramal" + IntToStr(n);
    // For branch 3, "_Ramal3" is appended to the LOG and to each of its outlets.
    // ListaRegistrosMouseDown later recognises an assigned LOG by the word "Ramal".
    log->Text = log->Text + marca;
    for (int i = 0; i < log->Count; ++i) {
        TTreeNode* toma = log->Item(i);
        toma->Text = toma->Text + marca;
    }
    BitBtn3Click(Sender);
}

void TVentanaMedidas::ListaRegistrosMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Any button clears the old menu, so entries made for another node do not stay behind.
    Borrar_PopUp();
    if (Button != mbRight)
        return;
    // The menu is for the node the user pointed at, which the right click selects.
    if (TTreeNode* bajo = ListaRegistros->GetNodeAt(X, Y); bajo && bajo != ListaRegistros->Selected)
        ListaRegistros->Selected = bajo;
    TTreeNode* nodo = ListaRegistros->Selected;
    if (!nodo)
        return;
    // The change handler may have built the menu already.
    Borrar_PopUp();
    // Pos gives 0 when the word is absent. Outlets carry the mark too, but the flag is true only
    // for a LOG.
    const bool ramal = nodo->Level == 0 && nodo->Text().Pos("Ramal") > 0;
    Arreglar_PopUp(nodo->Level, ramal);
}

// Paints a tab of any of the three page controls: background first, then the caption centred on
// it.
void TVentanaMedidas::PageControl2DrawTab(TPageControl* Control, int TabIndex, const TRect& Rect, bool)
{
    TCanvas* canvas = Control->Canvas;
    canvas->Brush->Color = Color_Fondo;
    canvas->FillRect(Rect);
    // TabIndex counts visible tabs only, so it must be turned into a page index before reading the
    // caption; ArreglaListas can hide a page. Without a valid page only the background is drawn.
    const int pagina = Control->VisibleTabToPage(TabIndex);
    if (pagina < 0 || pagina >= Control->PageCount)
        return;
    const AnsiString texto = Control->Pages(pagina)->Caption;
    // A 60-pixel text in a 100-pixel tab starts 20 pixels from the left edge. A text wider than
    // the tab gives a negative offset and sticks out on both sides.
    const int x = Rect.Left + (Rect.Width() - canvas->TextWidth(texto)) / 2;
    const int y = Rect.Top + (Rect.Height() - canvas->TextHeight(texto)) / 2;
    canvas->TextOut(x, y, texto);
}

// This handler and the next three are bound in Enlazar_Eventos but do nothing; the expanding one
// leaves its flag as the caller set it.
void TVentanaMedidas::ListaRegistrosClick(TObject*) {}
void TVentanaMedidas::ListaRegistrosExpanding(TObject*, TTreeNode*, bool&) {}
void TVentanaMedidas::ListaRegistrosKeyDown(TObject*, WORD&, TShiftState) {}
void TVentanaMedidas::ListaRegistrosKeyUp(TObject*, WORD&, TShiftState) {}
