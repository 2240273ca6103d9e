// Smaller controls: labels, page controls, gauges, image lists, hints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "platform/vcl/vcl.h"
#include "tests/vcl/gui_helpers.h"

namespace {

TEST(Label, AutoSizeKeepsTheEdgeItIsAlignedTo)
{
    TForm f(nullptr);
    auto* right = new TLabel(&f);
    right->Alignment = taRightJustify;
    right->SetBounds(10, 10, 78, 13);   // right edge at 88
    right->Caption = "Nivel:";
    // The right edge starts at 10 + 78 = 88. Whatever width the caption needs, Left has to move by
    // the difference, or text set beside a value would run into it.
    EXPECT_EQ(right->Left + right->Width, 88);
    right->Caption = "Frecuencia central:";
    EXPECT_EQ(right->Left + right->Width, 88);
    auto* left = new TLabel(&f);
    left->SetBounds(88, 10, 10, 13);
    left->Caption = "479.70 MHz";
    // The left-aligned label is the mirror case: Left stays at 88 and the growth goes to the
    // right.
    EXPECT_EQ(int(left->Left), 88);
    EXPECT_GT(int(left->Width), 10);
}

TEST(PageControl, OwnerDrawnTabsCountOnlyVisibleTabs)
{
    TForm f(nullptr);
    auto* pc = new TPageControl(&f);
    pc->SetBounds(0, 0, 300, 200);
    pc->OwnerDraw = true;
    TTabSheet* pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = new TTabSheet(&f);
        pages[i]->PageControl = pc;
        pages[i]->Caption = AnsiString("P") + IntToStr(i);
    }
    pages[1]->TabVisible = false;
    // TabIndex counts visible tabs only: with page 1 hidden, page 2 becomes tab 1 and the hidden
    // page has -1. VisibleTabToPage goes the other way, from tab 1 to page 2.
    EXPECT_EQ(int(pages[2]->TabIndex), 1);
    EXPECT_EQ(int(pages[1]->TabIndex), -1);
    EXPECT_EQ(pc->VisibleTabToPage(1), 2);
    std::vector<std::pair<int, bool>> drawn;
    // The handler gets a visible tab number, not a page number. Used directly with Pages, tab 1
    // would show the caption of hidden page 1.
    pc->OnDrawTab = [&](TPageControl* c, int tab, const TRect& r, bool active) {
        drawn.emplace_back(tab, active);
        c->Canvas->Brush->Color = 0xE8E8E8;
        c->Canvas->FillRect(r);
        c->Canvas->TextOut(r.Left + 4, r.Top + 2, c->Pages(c->VisibleTabToPage(tab))->Caption);
    };
    int changes = 0;
    pc->OnChange = [&](TObject*) { ++changes; };
    pc->ActivePage = pages[2];
    EXPECT_EQ(changes, 0) << "a page set in code fires no OnChange";
    f.Show();
    // The grab paints the tabs before it returns. The list must then hold one pass over the two
    // visible tabs, with page 2 active as tab 1.
    pc->Widget()->grab();
    EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
    // Going to the Qt widget bypasses the ActivePage property, so the change counts as the user's
    // and fires OnChange, unlike the assignment above.
    static_cast<QTabWidget*>(pc->Widget())->setCurrentIndex(0);   // as a click on the tab
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(static_cast<TTabSheet*>(pc->ActivePage), pages[0]);
}

// The owner fills the inside of each tab; the tab's frame is still drawn around
// it, so the page shown can be told from the others.
TEST(PageControl, OwnerDrawnTabsKeepTheirFrames)
{
    TForm f(nullptr);
    auto* pc = new TPageControl(&f);
    pc->SetBounds(0, 0, 300, 200);
    pc->OwnerDraw = true;
    for (const char* caption : {"Medidas del medidor", "Amplificadores"}) {
        auto* page = new TTabSheet(&f);
        page->PageControl = pc;
        page->Caption = caption;
    }
    // Green is the middle byte, so this value means the same in TColor's blue-green-red order and
    // in the QColor compared below.
    const TColor fill = 0x00FF00;   // no style draws a tab in pure green
    std::vector<TRect> inside;
    pc->OnDrawTab = [&](TPageControl* c, int, const TRect& r, bool) {
        inside.push_back(r);
        c->Canvas->Brush->Color = fill;
        c->Canvas->FillRect(r);
    };
    f.Show();
    const QImage shot = pc->Widget()->grab().toImage();
    auto* bar = pc->Widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // Checked with ASSERT because the loop below indexes this list; it also demands a single draw
    // for each tab.
    ASSERT_EQ(inside.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // tabRect is in the tab bar's coordinates and the screenshot in the page control's, hence
        // the shift. The owner's rectangle is in the bar's coordinates as well and is compared
        // without it.
        const QRect tab = bar->tabRect(i).translated(bar->pos());
        const TRect& r = inside[std::size_t(i)];
        EXPECT_GT(r.Left, bar->tabRect(i).left()) << "tab " << i << ": the owner's rect covers the frame";
        // QRect::right() is the last pixel inside, while a TRect's Right is one past it; the + 1
        // puts both on the same footing.
        EXPECT_LT(r.Right, bar->tabRect(i).right() + 1) << "tab " << i;
        // The frame's edge, left of the owner's fill, midway down the tab.
        const QColor edge = shot.pixelColor(tab.left(), tab.center().y());
        EXPECT_NE(edge, QColor(0, 255, 0)) << "tab " << i << " has no frame";
        EXPECT_EQ(shot.pixelColor(tab.center()), QColor(0, 255, 0)) << "tab " << i << ": the owner's fill is drawn";
    }
}

TEST(Gauge, PercentIsClampedAndEmptyRangesShowNothing)
{
    TCGauge g(nullptr);
    struct Case { int min, max, progress, pct; };
    // In turn: a plain quarter, progress past the maximum held at 100, an empty range that must
    // not divide by zero, progress below the minimum held at 0, and 2 of 3, where 66.67 is cut to
    // 66 and not rounded.
    const Case cases[] = {{0, 400, 100, 25}, {0, 100, 130, 100}, {0, 0, 5, 0}, {10, 20, 5, 0}, {0, 3, 2, 66}};
    for (const Case& c : cases) {
        // One gauge serves all the cases, so the range may be upside down between these two lines:
        // in the fourth case the minimum is 10 while the maximum is still 0. The setters have to
        // bear that.
        g.MinValue = c.min;
        g.MaxValue = c.max;
        g.Progress = c.progress;
        EXPECT_EQ(int(g.PercentDone), c.pct) << c.min << ".." << c.max << " at " << c.progress;
    }
    // The range is still 0..3 from the last case. Progress keeps the number it was given, 10 and
    // then 15; only the percentage is clamped.
    g.Progress = 10;
    g.AddProgress(5);
    EXPECT_EQ(int(g.Progress), 15);
}

TEST(Gauge, RepaintsOnlyWhenWhatItShowsChanges)
{
    // A download steps its gauge 400 times: only the 100 changes of its percentage draw.
    TForm f(nullptr);
    auto* g = new TCGauge(&f);
    g->SetBounds(10, 10, 233, 25);
    g->MaxValue = 400;
    f.Show();
    // Lets the paints caused by showing the form happen first, so that they are not counted.
    QApplication::processEvents();
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            // False passes the event on, so the gauge still paints as usual while it is counted.
            return false;
        }
    } counter;
    g->Widget()->installEventFilter(&counter);
    for (int i = 1; i <= 400; ++i) {
        g->Progress = i;
        // Four steps make one percent: 1 to 3 still show 0%, and 4 is the first to show 1%. No
        // events are processed in the loop, so the gauge has to paint within the assignment
        // itself.
        if (i % 4 == 0)
            EXPECT_EQ(counter.paints, i / 4) << "at " << i;
    }
    g->Progress = 400;
    EXPECT_EQ(counter.paints, 100) << "the same value again";
    g->Widget()->removeEventFilter(&counter);
}

TEST(ImageList, PicturesByIndex)
{
    TImageList list(nullptr);
    list.Width = 24;
    list.Height = 24;
    TBitmap red;
    // Twice the list's size on purpose: the picture must come back at the list's 24 pixels.
    red.SetSize(48, 48);
    red.Canvas()->Brush->Color = clRed;
    red.Canvas()->FillRect(Rect(0, 0, 48, 48));
    EXPECT_EQ(list.Add(&red), 0);
    TBitmap out;
    ASSERT_TRUE(list.GetBitmap(0, &out));
    EXPECT_EQ(int(out.Width), 24);
    EXPECT_EQ(out.Canvas()->GetPixel(3, 3), clRed);
    // With one picture added, index 1 is just past the end and must be refused by the return
    // value, not by an exception.
    EXPECT_FALSE(list.GetBitmap(1, &out));
}

TEST(Hints, StatusBarShowsTheHintUnderTheMouse)
{
    TForm f(nullptr);
    auto* bar = new TStatusBar(&f);
    bar->AutoHint = true;
    auto* b = new TButton(&f);
    b->Hint = "Descargar";
    EXPECT_EQ(b->Widget()->toolTip(), "Descargar");
    QEvent enter(QEvent::Enter);
    // sendEvent delivers at once, so the hint can be checked without a real mouse, a shown form or
    // a running event loop.
    QApplication::sendEvent(b->Widget(), &enter);
    EXPECT_EQ(AnsiString(bar->SimpleText), "Descargar");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b->Widget(), &leave);
    EXPECT_EQ(AnsiString(bar->SimpleText), "");
}

TEST(Align, ToolBarTopStatusBarBottomClientFills)
{
    TForm f(nullptr);
    f.BorderStyle = bsSizeable;
    f.Width = 406;
    f.Height = 329;
    auto* top = new TToolBar(&f);
    top->Height = 30;
    auto* bottom = new TStatusBar(&f);
    auto* client = new TPanel(&f);
    client->Align = alClient;
    f.Show();
    // The form's frame takes 6 from the width and 29 from the height, leaving 400 by 300 inside.
    // The status bar is 19 high by default and starts at 281, and the panel gets rows 30 to 281.
    EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 400, 30));
    EXPECT_EQ(bottom->BoundsRect(), TRect(0, 300 - 19, 400, 300));
    EXPECT_EQ(client->BoundsRect(), TRect(0, 30, 400, 300 - 19));
}

} // namespace

namespace {

TEST(Font, ChildrenFollowTheParentUntilTheyChooseTheirOwn)
{
    TForm f(nullptr);
    auto* panel = new TPanel(&f);
    auto* inner = new TLabel(panel);
    auto* own = new TLabel(&f);
    // Setting the size alone cuts the label off from its parent's whole font: the form's later
    // change of name does not reach it either.
    own->Font->Size = 18;
    f.Font->Name = "Courier New";
    f.Font->Size = 10;
    EXPECT_EQ(AnsiString(inner->Font->Name), "Courier New") << "through the panel";
    EXPECT_EQ(int(inner->Font->Size), 10);
    EXPECT_EQ(int(own->Font->Size), 18);
    EXPECT_EQ(AnsiString(own->Font->Name), "MS Sans Serif");
    // 10 pt at 96 dpi is 13.33 pixels, cut to 13. The widget uses the substitute face while
    // Font->Name still reports the name that was asked for.
    EXPECT_EQ(inner->Widget()->font().pixelSize(), 13);
    EXPECT_EQ(inner->Widget()->font().family(), "Liberation Mono");
    own->Font->Style = {fsBold};
    EXPECT_TRUE(own->Widget()->font().bold());
    own->Font->Style = {};
    EXPECT_FALSE(own->Widget()->font().bold());
}

} // namespace

namespace {

// A button whose font was set (bold off, a colour) must still grey out.
TEST(Font, ADisabledControlKeepsTheGreyTextOfItsStyle)
{
    TForm f(nullptr);
    auto* plain = new TBitBtn(&f);
    auto* styled = new TBitBtn(&f);
    // Even an empty style counts as setting the font; the plain button keeps its palette untouched
    // as the reference.
    styled->Font->Style = {};
    styled->Font->Color = clBlue;
    const QPalette& p = plain->Widget()->palette();
    const QPalette& s = styled->Widget()->palette();
    EXPECT_EQ(s.color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 255));
    EXPECT_EQ(s.color(QPalette::Disabled, QPalette::ButtonText), p.color(QPalette::Disabled, QPalette::ButtonText));
    // Guards the line above: if blue had reached the disabled state of both buttons, they would
    // still agree with each other.
    EXPECT_NE(s.color(QPalette::Disabled, QPalette::ButtonText), s.color(QPalette::Active, QPalette::ButtonText));
}

} // namespace

namespace {

// A click on a disabled control, or on one inside a disabled parent, reaches
// none of its handlers; enabled again, the same click does.
TEST(Mouse, ADisabledControlTakesNoClicks)
{
    TForm f(nullptr);
    auto* panel = new TPanel(&f);
    panel->SetBounds(0, 0, 200, 100);
    // The image is made under the panel, so the panel's Enabled has to count for it too.
    auto* image = new TImage(panel);
    image->SetBounds(10, 10, 50, 50);
    int downs = 0, clicks = 0;
    image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    image->OnClick = [&](TObject*) { ++clicks; };
    f.Show();
    struct {
        bool image, panel;
        int taken;
    } cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 1}};
    // The last case, with both enabled, shows that the click does land on the image, so the zeros
    // before it come from Enabled and not from a miss.
    for (const auto& c : cases) {
        downs = clicks = 0;
        image->Enabled = c.image;
        panel->Enabled = c.panel;
        guitest::Click(image->Widget(), QPoint(5, 5));
        EXPECT_EQ(downs, c.taken) << c.image << c.panel;
        EXPECT_EQ(clicks, c.taken) << c.image << c.panel;
    }
}

} // namespace
