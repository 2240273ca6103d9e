// MDI children's size and state: a new child opens maximised when the active
// one is, keeps its own size for when it is restored, and its controls follow
// its size as their Align and Anchors say.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "platform/vcl/grab.h"
#include "platform/vcl/vcl.h"
#include "tests/support/test_support.h"

namespace {

// Gives each test a 1000 by 800 MDI frame, opens child forms in it and compares the forms' own
// figures with the Qt subwindows around them. A child lays out its controls for the client size it
// is given, then runs DoCreate and the message loop in its constructor, so a test can measure it
// as soon as new returns. The fixture notes the viewport's size before a child exists, and the
// tests take that as the size of a maximised window. After setting WindowState a test must process
// messages before it measures.
struct Hija : TForm {
    Hija(TComponent* frame, int cw, int ch, bool maximizable) : TForm(frame)
    {
        FormStyle = fsMDIChild;
        Caption = "Hija";
        if (!maximizable) {
            // Without biMaximize among the icons, the child is expected to open at its own size
            // even when the active one is maximised.
            BorderStyle = bsSingle;
            BorderIcons = TBorderIcons{biSystemMenu, biMinimize};
        }
        Position = poMainFormCenter;
        ClientWidth = cw;
        ClientHeight = ch;
        // The client size is already set here, because the bounds below are computed from it and
        // the anchors keep distances to its edges.
        Barra = new TPanel(this);
        Barra->Align = alTop;
        Barra->Height = 30;
        Fijo = new TButton(this);
        Fijo->SetBounds(10, 40, 80, 25);
        Esquina = new TButton(this);
        // Leaves 10 pixels to the right and bottom edges: in a 400 by 300 client it sits at 310,
        // 265 and ends at 390, 290.
        Esquina->SetBounds(cw - 90, ch - 35, 80, 25);
        Esquina->Anchors = TAnchors{akRight, akBottom};
        Ancho = new TEdit(this);
        Ancho->SetBounds(10, 80, cw - 20, 21);
        Ancho->Anchors = TAnchors{akLeft, akTop, akRight};
        Centro = new TLabel(this);
        Centro->SetBounds(cw / 2 - 20, 120, 40, 13);
        Centro->Anchors = TAnchors{akTop};
        DoCreate();
        Application->ProcessMessages();
    }
    TPanel* Barra;
    TButton *Fijo, *Esquina;
    TEdit* Ancho;
    TLabel* Centro;
};

// The cast is unchecked: it holds only for a form shown as an MDI child, whose widget sits
// directly inside its subwindow.
QMdiSubWindow* Sub(TForm* f) { return static_cast<QMdiSubWindow*>(f->Widget()->parentWidget()); }

class MdiGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new TForm(Application);
        frame->FormStyle = fsMDIForm;
        // Registered before any child is made, since the children centre themselves on the main
        // form.
        Application->FormCreated(frame);
        frame->SetBounds(0, 0, 1000, 800);
        frame->Show();
        Application->ProcessMessages();
        // Read after Show and a round of messages, when the layout has given the viewport its real
        // size.
        area = static_cast<QMdiArea*>(frame->MdiArea())->viewport()->size();
    }
    // The children have the frame as owner, so they go with it and the tests don't delete them.
    void TearDown() override { delete frame; }
    TForm* frame = nullptr;
    QSize area;
};

TEST_F(MdiGeometry, ANewChildOpensMaximisedWhenTheActiveOneIs)
{
    auto* a = new Hija(frame, 400, 300, true);
    a->WindowState = wsMaximized;
    Application->ProcessMessages();
    auto* b = new Hija(frame, 500, 400, true);
    EXPECT_EQ(static_cast<TForm*>(frame->ActiveMDIChild), b);
    EXPECT_EQ(TWindowState(b->WindowState), wsMaximized);
    EXPECT_EQ(Sub(b)->size(), area) << "the whole MDI area, not a default size at its corner";
    EXPECT_TRUE(GrabToPng(frame, (kvrtest::OutputDir("vcl") / "mdi_nueva_maximizada.png").string()));

    // Restored, each has the size it was made with, centred.
    b->WindowState = wsNormal;
    Application->ProcessMessages();
    EXPECT_EQ(int(b->ClientWidth), 500);
    EXPECT_EQ(int(b->ClientHeight), 400);
    EXPECT_EQ(Sub(b)->x(), (area.width() - Sub(b)->width()) / 2);
    // b was the last active child, so a is brought forward before it is restored.
    a->SetFocus();
    a->WindowState = wsNormal;
    Application->ProcessMessages();
    EXPECT_EQ(int(a->ClientWidth), 400);
    EXPECT_EQ(int(a->ClientHeight), 300);

    // Not maximised, the next one opens at its own size.
    auto* c = new Hija(frame, 300, 200, true);
    // Both earlier children are back to normal by now, so there is no maximised state to take
    // over.
    EXPECT_EQ(TWindowState(c->WindowState), wsNormal);
    EXPECT_EQ(int(c->ClientWidth), 300);
}

TEST_F(MdiGeometry, ANewChildWithoutAMaximiseBoxOpensAsMade)
{
    auto* a = new Hija(frame, 400, 300, true);
    a->WindowState = wsMaximized;
    Application->ProcessMessages();
    // Taller than the area: centred, yet its title bar stays inside it.
    auto* b = new Hija(frame, 681, 851, false);
    EXPECT_EQ(static_cast<TForm*>(frame->ActiveMDIChild), b);
    EXPECT_EQ(TWindowState(b->WindowState), wsNormal);
    EXPECT_EQ(int(b->ClientWidth), 681);
    EXPECT_EQ(int(b->ClientHeight), 851);
    // The client alone is 851 high in a frame of 800, so plain centring would give a negative y; 0
    // is the limit expected.
    EXPECT_EQ(Sub(b)->y(), 0);
    EXPECT_EQ(Sub(b)->x(), (area.width() - Sub(b)->width()) / 2);
}

TEST_F(MdiGeometry, CascadeStepsTheWindowsAndKeepsTheirSizes)
{
    auto* a = new Hija(frame, 400, 300, false);
    auto* b = new Hija(frame, 400, 300, false);
    auto* c = new Hija(frame, 350, 250, true);
    // a and b are made alike, so one size serves for both; c differs, to show that cascading
    // doesn't even the sizes out.
    const QSize sa = Sub(a)->size(), sc = Sub(c)->size();
    frame->Cascade();
    Application->ProcessMessages();
    EXPECT_EQ(Sub(a)->size(), sa);
    EXPECT_EQ(Sub(b)->size(), sa);
    EXPECT_EQ(Sub(c)->size(), sc);
    EXPECT_EQ(int(a->ClientWidth), 400);
    EXPECT_EQ(int(c->ClientHeight), 250);
    // The steps go down in the order the children were made.
    EXPECT_LT(Sub(a)->y(), Sub(b)->y());
    EXPECT_LT(Sub(b)->y(), Sub(c)->y());
    EXPECT_EQ(int(b->Top), Sub(b)->y()) << "the form knows where it went";
}

// Windows taller and wider than the area make it scroll; a cascade from
// wherever the user had scrolled starts at the area's top-left corner all the same.
TEST_F(MdiGeometry, CascadeOfAScrolledAreaStartsAtItsCorner)
{
    auto* a = new Hija(frame, 681, 851, false);
    auto* b = new Hija(frame, 681, 851, false);
    b->Left = 600;
    Application->ProcessMessages();
    auto* mdi = static_cast<QMdiArea*>(frame->MdiArea());
    ASSERT_GT(mdi->verticalScrollBar()->maximum(), 0);
    ASSERT_GT(mdi->horizontalScrollBar()->maximum(), 0);
    mdi->verticalScrollBar()->setValue(mdi->verticalScrollBar()->maximum());
    mdi->horizontalScrollBar()->setValue(mdi->horizontalScrollBar()->maximum());
    Application->ProcessMessages();
    frame->Cascade();
    Application->ProcessMessages();
    EXPECT_TRUE(GrabToPng(frame, (kvrtest::OutputDir("vcl") / "mdi_cascada_desplazada.png").string()));
    const QPoint pa = Sub(a)->pos(), pb = Sub(b)->pos();
    EXPECT_EQ(std::min(pa.x(), pb.x()), 0);
    EXPECT_EQ(std::min(pa.y(), pb.y()), 0);
    EXPECT_GT(std::abs(pa.y() - pb.y()), 0) << "stepped, not stacked";
    EXPECT_LT(std::abs(pa.y() - pb.y()), 100) << "one title bar's step";
    EXPECT_EQ(mdi->verticalScrollBar()->value(), 0);
    EXPECT_EQ(mdi->horizontalScrollBar()->value(), 0);
}

// A child as the form places it: where it was laid out, or wherever the MDI
// area puts a new one.
TForm* Colocada(TForm* frame, TPosition pos, int w, int h, int left = 0, int top = 0)
{
    auto* f = new TForm(frame);
    f->FormStyle = fsMDIChild;
    f->Position = pos;
    f->SetBounds(left, top, w, h);
    f->DoCreate();
    Application->ProcessMessages();
    return f;
}

// New children placed by default step down and right one title bar each and go
// back to the corner when the next would not fit; a child laid out at a place
// stays there and takes no step.
TEST_F(MdiGeometry, DefaultPlacedChildrenStepFromTheCornerAndWrap)
{
    for (TPosition pos : {poDefault, poDefaultPosOnly}) {
        SCOPED_TRACE(pos == poDefault ? "poDefault" : "poDefaultPosOnly");
        TearDown();
        SetUp();
        const int w = 400, h = 300;
        TForm* first = Colocada(frame, pos, w, h);
        const int step = first->Widget()->y();   // the title bar and the top border
        ASSERT_GT(step, 10);
        EXPECT_EQ(Sub(first)->pos(), QPoint(0, 0));
        TForm* designed = Colocada(frame, poDesigned, w, h, 150, 70);
        EXPECT_EQ(Sub(designed)->pos(), QPoint(150, 70));
        const int fit = std::min((area.width() - w) / step, (area.height() - h) / step);
        ASSERT_GT(fit, 2);
        for (int i = 1; i <= fit; ++i) {
            TForm* f = Colocada(frame, pos, w, h);
            ASSERT_EQ(Sub(f)->pos(), QPoint(i * step, i * step)) << "child " << i;
            EXPECT_EQ(int(f->Left), i * step) << "the form knows where it went";
        }
        EXPECT_EQ(Sub(Colocada(frame, pos, w, h))->pos(), QPoint(0, 0)) << "past the area: back at the corner";
        EXPECT_EQ(Sub(Colocada(frame, pos, w, h))->pos(), QPoint(step, step));
    }
}

// Children larger than the area (Trazeo's graph windows on a small screen)
// still step: stacked exactly, the second would hide the first.
TEST_F(MdiGeometry, DefaultPlacedChildrenLargerThanTheAreaStillStep)
{
    TForm* a = Colocada(frame, poDefault, area.width() + 200, area.height() + 100);
    TForm* b = Colocada(frame, poDefault, area.width() + 200, area.height() + 100);
    const int step = a->Widget()->y();
    EXPECT_EQ(Sub(a)->pos(), QPoint(0, 0));
    EXPECT_EQ(Sub(b)->pos(), QPoint(step, step));
}

TEST_F(MdiGeometry, TheTitleBarOffersWhatTheBorderIconsSay)
{
    auto* fijo = new Hija(frame, 300, 200, false);
    auto* libre = new Hija(frame, 300, 200, true);
    EXPECT_FALSE(Sub(fijo)->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Sub(fijo)->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(Sub(libre)->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(MdiGeometry, ControlsFollowTheirAlignAndAnchorsWhenMaximised)
{
    auto* h = new Hija(frame, 400, 300, true);
    struct Bounds { int l, t, w, hh; };
    auto of = [](TControl* c) { return Bounds{c->Left, c->Top, c->Width, c->Height}; };
    // Where the form placed them.
    const Bounds fijo{10, 40, 80, 25}, esquina{310, 265, 80, 25}, ancho{10, 80, 380, 21}, centro{180, 120, 40, 13};
    // Checking the starting bounds first means that a mismatch further down comes from the resize
    // and not from the layout.
    for (auto [c, b] : {std::pair<TControl*, Bounds>{h->Fijo, fijo}, {h->Esquina, esquina}, {h->Ancho, ancho}, {h->Centro, centro}}) {
        EXPECT_EQ(of(c).l, b.l);
        EXPECT_EQ(of(c).t, b.t);
        EXPECT_EQ(of(c).w, b.w);
    }
    h->WindowState = wsMaximized;
    Application->ProcessMessages();
    // How much the client grew. The expected bounds are built from these, so the test doesn't
    // depend on the exact size of the maximised window.
    const int dw = h->ClientWidth - 400, dh = h->ClientHeight - 300;
    // With little or no growth, a control that stays could not be told from one that moves or
    // stretches.
    ASSERT_GT(dw, 100);
    ASSERT_GT(dh, 100);
    EXPECT_TRUE(GrabToPng(frame, (kvrtest::OutputDir("vcl") / "mdi_maximizada_anclas.png").string()));

    struct Case { const char* name; TControl* c; Bounds expected; };
    // With dw at 500, for example, Esquina goes from 310 to 810, Ancho widens from 380 to 880 and
    // Centro moves by half, from 180 to 430.
    const Case cases[] = {
        {"aligned to the top", h->Barra, {0, 0, int(h->ClientWidth), 30}},
        {"left and top: stays", h->Fijo, fijo},
        {"right and bottom: moves", h->Esquina, {esquina.l + dw, esquina.t + dh, esquina.w, esquina.hh}},
        {"left and right: stretches", h->Ancho, {ancho.l, ancho.t, ancho.w + dw, ancho.hh}},
        {"neither side: keeps its centre", h->Centro, {centro.l + dw / 2, centro.t, centro.w, centro.hh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds b = of(c.c);
        EXPECT_EQ(b.l, c.expected.l);
        EXPECT_EQ(b.t, c.expected.t);
        EXPECT_EQ(b.w, c.expected.w);
        EXPECT_EQ(b.hh, c.expected.hh);
    }

    // Restored, everything is back where it was made.
    h->WindowState = wsNormal;
    Application->ProcessMessages();
    // Going back must not leave a remainder: Centro moved by a halved difference, and an odd dw
    // must not shift it by a pixel.
    EXPECT_EQ(int(h->Esquina->Left), esquina.l);
    EXPECT_EQ(int(h->Ancho->Width), ancho.w);
    EXPECT_EQ(int(h->Centro->Left), centro.l);
}

} // namespace
