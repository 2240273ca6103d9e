// A form built from the launcher's control list renders with its controls
// at the given client pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/grab.h"
#include "platform/vcl/vcl.h"
#include "tests/support/test_support.h"

namespace {

// A fixed form whose constructor lays out everything in code: a menu, a tool bar, a stretched
// picture and four buttons overlapping the picture's corners. The controls it creates are owned by
// the form or by the tool bar, so the members are plain pointers that nobody deletes.
class Lanzador : public TForm {
public:
    explicit Lanzador(TComponent* o) : TForm(o) { Layout(); }
    TMainMenu* MainMenu1;
    TToolBar* ToolBar1;
    TToolButton* ToolButton1;
    TImage* Image1;
    TImage* Image2;
    TBitBtn *BotonVK, *BotonTZ, *BotonKP, *BotonICT;
    TImageList* ListaIconos_T;

private:
    // Makes a 137 x 38 button with a plain coloured glyph: a 20-pixel square inside a 24 x 24
    // bitmap, leaving a 2-pixel margin.
    TBitBtn* Boton(const char* caption, int left, int top, TColor glyph)
    {
        auto* b = new TBitBtn(this);
        b->SetBounds(left, top, 137, 38);
        b->Caption = caption;
        b->Spacing = 4;
        TBitmap g;
        g.SetSize(24, 24);
        g.Canvas()->Brush->Color = glyph;
        g.Canvas()->FillRect(Rect(2, 2, 22, 22));
        // g ends with this call, so the button gets its picture through Assign and not by keeping
        // a pointer to g.
        b->Glyph->Assign(&g);
        return b;
    }
    void Layout()
    {
        Caption = "KVR Dalvero";
        BorderStyle = bsSingle;
        BorderIcons = {biSystemMenu, biMinimize};
        Position = poScreenCenter;
        Color = 0xE8E8E8;
        MainMenu1 = new TMainMenu(this);
        for (const char* c : {"Archivo", "Configuraci\xF3n", "Ayuda"}) {
            auto* m = new TMenuItem(this);
            m->Caption = c;
            MainMenu1->Items->Add(m);
            auto* sub = new TMenuItem(this);
            sub->Caption = "Salir";
            m->Add(sub);
        }
        Menu = MainMenu1;
        // Outer sizes. Borders (6), caption (23) and menu row (20) come off them, leaving a client
        // area of 491 x 230.
        Height = 279;
        Width = 497;
        ToolBar1 = new TToolBar(this);
        ToolBar1->ButtonHeight = 17;
        ToolBar1->Height = 19;
        // Colours are in 0xBBGGRR order, so this one is red F3, green D9, blue A3.
        ToolBar1->Color = 0xA3D9F3;
        ToolButton1 = new TToolButton(ToolBar1);
        ToolButton1->Style = tbsSeparator;
        // The bar places its controls one after another, so this width alone puts Image1 at x =
        // 400.
        ToolButton1->Width = 400;
        Image1 = new TImage(ToolBar1);
        Image1->Width = 60;
        Image1->Height = 17;
        Image1->Canvas()->Brush->Color = clNavy;
        Image1->Canvas()->FillRect(Rect(0, 0, 60, 17));
        Image2 = new TImage(this);
        Image2->SetBounds(136, 32, 233, 153);
        Image2->Stretch = true;
        TBitmap pic;
        pic.SetSize(40, 30);
        pic.Canvas()->Brush->Color = clGreen;
        pic.Canvas()->FillRect(Rect(0, 0, 40, 30));
        // The 40 x 30 picture is scaled to the full 233 x 153, so every pixel of the image is
        // green and its edges can be probed.
        Image2->Canvas()->StretchDraw(Rect(0, 0, 233, 153), &pic);
        BotonVK = Boton("KVR Volmark", 16, 177, clRed);
        BotonTZ = Boton("KVR Trazeo", 336, 177, clBlue);
        BotonKP = Boton("KVR Kesprit", 16, 30, clYellow);
        BotonICT = Boton("Certavo", 336, 30, clFuchsia);
        // Lower than the other three, so it overrides the height that Boton gave it.
        BotonICT->Height = 33;
    }
};

// Gives a control's rectangle in the form's client pixels, however deeply it is nested. Mapping to
// the client widget leaves out frame and menu, so children of the tool bar compare with the same
// origin as the rest.
QRect InClient(TForm& f, TControl* c)
{
    QWidget* w = c->Widget();
    return QRect(w->mapTo(f.ClientWidget(), QPoint(0, 0)), w->size());
}

TEST(Layout, LauncherControlsSitAtTheirPixels)
{
    Lanzador f(nullptr);
    f.Show();
    // Lets the pending layout work run before positions are read.
    Application->ProcessMessages();
    EXPECT_EQ(int(f.ClientWidth), 491);
    EXPECT_EQ(int(f.ClientHeight), 279 - 6 - 23 - 20);
    struct Case { TControl* c; QRect want; };
    const Case cases[] = {
        {f.Image2, {136, 32, 233, 153}},
        {f.BotonVK, {16, 177, 137, 38}},
        {f.BotonTZ, {336, 177, 137, 38}},
        {f.BotonKP, {16, 30, 137, 38}},
        {f.BotonICT, {336, 30, 137, 33}},
        {f.ToolBar1, {0, 0, 491, 19}},
        {f.ToolButton1, {0, 0, 400, 17}},
        {f.Image1, {400, 0, 60, 17}},   // pushed right by the separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(InClient(f, c.c), c.want) << ToUtf8(c.c->Name) << " " << InClient(f, c.c).x();

    auto png = kvrtest::OutputDir("vcl") / "launcher_layout.png";
    ASSERT_TRUE(GrabToPng(&f, png.string()));
    QImage img(QString::fromStdString(png.string()));
    ASSERT_FALSE(img.isNull());
    // The grabbed image holds the menu row above the client area but no window frame: 250 rows
    // less 230 gives 20.
    const int menu = img.height() - int(f.ClientHeight);
    EXPECT_EQ(menu, 20);
    // Takes client coordinates and adds the menu's height to reach the image row. RGB packs the
    // channels in the same order as the form's colours, so the results compare directly with
    // constants such as clGreen.
    auto at = [&](int x, int y) { QRgb p = img.pixel(x, y + menu); return RGB(qRed(p), qGreen(p), qBlue(p)); };
    // The buttons overlap the picture's corners, so its edges are probed between them.
    EXPECT_EQ(at(200, 32), clGreen) << "picture's top row";
    EXPECT_NE(at(200, 31), clGreen);
    EXPECT_EQ(at(136, 100), clGreen) << "picture's left column";
    EXPECT_NE(at(135, 100), clGreen);
    // Last column inside the picture: 136 + 233 - 1 = 368.
    EXPECT_EQ(at(368, 100), clGreen) << "picture's right column";
    EXPECT_NE(at(369, 100), clGreen);
    // Last row inside it: 32 + 153 - 1 = 184; one pixel further must already be another colour.
    EXPECT_EQ(at(200, 184), clGreen) << "picture's bottom row";
    EXPECT_NE(at(200, 185), clGreen);
    // Here the bar is covered only by the separator, which ends at x = 400, so the bar's own
    // colour shows.
    EXPECT_EQ(at(200, 10), 0xA3D9F3) << "tool bar colour";
    EXPECT_EQ(at(410, 5), clNavy) << "tool bar picture";
    // Below the buttons, which end at y = 215, and between the left and right pairs, so nothing
    // covers the form here.
    EXPECT_EQ(at(250, 225), 0xE8E8E8) << "form colour";
}

} // namespace

namespace {

// A window holding one of each of the other controls, for a person to look at.
TEST(Layout, GalleryOfControlsRenders)
{
    TForm f(nullptr);
    f.BorderStyle = bsSingle;
    f.Width = 646;
    f.Height = 429;
    f.Color = 0xE8E8E8;
    auto* group = new TGroupBox(&f);
    group->SetBounds(8, 8, 200, 120);
    group->Caption = "Datos del medidor";
    group->Font->Style = {fsBold};
    auto* check = new TCheckBox(group);
    check->SetBounds(10, 24, 150, 17);
    check->Caption = "Retener";
    // Set explicitly so that the check box stays plain inside a group box with a bold font.
    check->Font->Style = {};
    check->Checked = true;
    auto* combo = new TComboBox(group);
    combo->Style = csDropDownList;
    combo->SetBounds(10, 50, 120, 21);
    combo->Items->Add("COM1");
    // Chosen after the item is added, since index 0 needs an entry to refer to.
    combo->ItemIndex = 0;
    auto* shape = new TShape(group);
    shape->SetBounds(140, 50, 50, 50);
    shape->Shape = stRoundRect;
    shape->Brush->Color = 0xB0B0B0;
    shape->Pen->Style = psClear;
    auto* tree = new TTreeView(&f);
    tree->SetBounds(216, 8, 180, 120);
    TTreeNode* log = tree->Items->Add(nullptr, "LOG 1");
    tree->Items->AddChild(log, "Grafico 1");
    tree->Items->AddChild(log, "Grafico 2");
    // False opens this node only, without going down into its children.
    log->Expand(false);
    tree->Selected = log;
    auto* list = new TListView(&f);
    list->SetBounds(404, 8, 230, 120);
    list->GridLines = true;
    for (const char* c : {"Canal", "Frec.", "Nivel"}) {
        TListColumn* col = list->Columns->Add();
        col->Caption = c;
        col->Width = 70;
    }
    for (int i = 0; i < 3; ++i) {
        TListItem* it = list->Items->Add();
        it->Caption = IntToStr(21 + i);
        it->SubItems->Add("471.25");
        it->SubItems->Add("-65.3");
    }
    list->OnCustomDrawSubItem = [&](TObject*, TListItem* it, int sub, TCustomDrawState, bool&) {
        // Column 0 is the caption, so sub 2 is the second sub-item, the level. It turns blue in
        // row 1 only; black is set again for the others, so the blue can't spill over.
        list->Canvas->Font->Color = (sub == 2 && it->Index == 1) ? clBlue : clBlack;
    };
    auto* pc = new TPageControl(&f);
    pc->SetBounds(8, 136, 300, 150);
    // Hands the drawing of the tabs to OnDrawTab, which the check on activeTabs at the end depends
    // on.
    pc->OwnerDraw = true;
    for (const char* c : {"Terrestre", "Satelite"}) {
        auto* s = new TTabSheet(&f);
        s->PageControl = pc;
        s->Caption = c;
    }
    std::vector<int> activeTabs;
    pc->OnDrawTab = [&activeTabs](TPageControl* c, int tab, const TRect& r, bool active) {
        if (active)
            activeTabs.push_back(tab);
        c->Canvas->Brush->Color = active ? 0xE8E8E8 : clBtnFace;
        c->Canvas->FillRect(r);
        // tab counts visible tabs, which need not match page numbers, so it is translated before
        // the page is looked up.
        AnsiString t = c->Pages(c->VisibleTabToPage(tab))->Caption;
        // Centres the caption: a text 50 wide on a tab 80 wide starts (80 - 50) / 2 = 15 pixels
        // in.
        c->Canvas->TextOut(r.Left + (r.Width() - c->Canvas->TextWidth(t)) / 2, r.Top + 3, t);
    };
    // Nothing has selected a page yet, so the first sheet must have become active by itself.
    EXPECT_EQ(int(pc->ActivePageIndex), 0);
    auto* memo = new TMemo(pc->Pages(0));
    memo->SetBounds(4, 4, 200, 60);
    memo->Font->Name = "Courier New";
    memo->Lines->Add("Nivel medio: -65.3 dBuV");
    auto* gauge = new TCGauge(&f);
    gauge->SetBounds(316, 136, 233, 25);
    gauge->ForeColor = 0x60C7F0;
    gauge->BackColor = clBtnFace;
    gauge->Font->Style = {fsBold};
    gauge->Progress = 40;
    auto* panel = new TPanel(&f);
    panel->SetBounds(316, 170, 233, 41);
    panel->BevelOuter = bvLowered;
    panel->Caption = "Panel";
    auto* radio = new TRadioGroup(&f);
    radio->SetBounds(316, 220, 233, 66);
    radio->Caption = "Formato";
    radio->Items->Add("Color");
    radio->Items->Add("Blanco y negro");
    radio->ItemIndex = 0;
    auto* status = new TStatusBar(&f);
    status->SimpleText = "Listo";
    f.Show();
    Application->ProcessMessages();
    // Never given bounds, the status bar must place itself along the bottom, 19 pixels high and as
    // wide as the client area.
    EXPECT_EQ(status->BoundsRect(), TRect(0, int(f.ClientHeight) - 19, int(f.ClientWidth), int(f.ClientHeight)));
    auto png = kvrtest::OutputDir("vcl") / "gallery.png";
    ASSERT_TRUE(GrabToPng(&f, png.string()));
    QImage img(QString::fromStdString(png.string()));
    ASSERT_FALSE(activeTabs.empty());
    // The last tab drawn as active must be the first page, matching ActivePageIndex above.
    EXPECT_EQ(activeTabs.back(), 0);
    // This form has no menu, so client and image pixels agree. At 40 percent of 233 the bar is
    // about 93 pixels long, so a point 20 in and 12 down lies well inside it.
    QRgb g = img.pixel(316 + 20, 136 + 12);
    EXPECT_EQ(RGB(qRed(g), qGreen(g), qBlue(g)), 0x60C7F0) << "gauge bar in its colour";
}

} // namespace
