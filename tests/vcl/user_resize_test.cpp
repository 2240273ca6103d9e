// A form resized from outside the program (the user dragging the frame, the
// window manager, maximise and restore, the MDI area): by the time OnResize
// runs, the size properties give the new size and the aligned and anchored
// controls have been placed for it.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <ostream>

#include "platform/vcl/vcl.h"

// Lets googletest print a rectangle's edges in a failure message. It stands outside the unnamed
// namespace so that lookup by the argument's type can find it.
inline void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
}

namespace {

// What OnResize saw, read inside the handler.
struct Seen {
    // Each step resets the whole record, so zero means the handler has not run since. If it runs
    // several times, the last values stand.
    int calls = 0;
    int width = 0, height = 0, clientWidth = 0, clientHeight = 0;
    TRect top, right, rest, button;
};

TRect BoundsOf(TControl* c) { return c->BoundsRect(); }

// A form with a strip 30 high at the top, a panel 50 wide at the right, a panel filling the rest
// and a button anchored top and right. ExpectPlacedFor works from these same numbers, so the two
// must change together.
struct Laid : TForm {
    explicit Laid(TComponent* owner, bool child) : TForm(owner)
    {
        if (child)
            FormStyle = fsMDIChild;
        ClientWidth = 400;
        ClientHeight = 300;
        Arriba = new TPanel(this);
        Arriba->Parent = this;
        Arriba->Align = alTop;
        Arriba->Height = 30;
        Derecha = new TPanel(this);
        Derecha->Parent = this;
        Derecha->Align = alRight;
        Derecha->Width = 50;
        Resto = new TPanel(this);
        Resto->Parent = this;
        Resto->Align = alClient;
        // On the form itself, left of the right panel: anchored to the right edge.
        Boton = new TButton(this);
        Boton->Parent = this;
        // The left edge is 260 and the right edge 340, which leaves 60 to the right edge of the
        // 400 wide client area. The anchor must keep that gap at any width.
        Boton->SetBounds(400 - 50 - 90, 250, 80, 25);
        Boton->Anchors = TAnchors{akTop, akRight};
        // Set after the four controls exist, because the handler reads them all.
        OnResize = [this](TObject*) {
            ++seen.calls;
            seen.width = Width;
            seen.height = Height;
            seen.clientWidth = ClientWidth;
            seen.clientHeight = ClientHeight;
            seen.top = BoundsOf(Arriba);
            seen.right = BoundsOf(Derecha);
            seen.rest = BoundsOf(Resto);
            seen.button = BoundsOf(Boton);
        };
        DoCreate();
    }
    TPanel *Arriba, *Derecha, *Resto;
    TButton* Boton;
    Seen seen;
};

// Holds only for an MDI child, whose widget sits directly in its sub window; the cast itself
// checks nothing.
QMdiSubWindow* Sub(TForm* f) { return static_cast<QMdiSubWindow*>(f->Widget()->parentWidget()); }

// The layout OnResize must have seen for a client area of cw x ch.
void ExpectPlacedFor(const Seen& s, int cw, int ch)
{
    EXPECT_EQ(s.clientWidth, cw);
    EXPECT_EQ(s.clientHeight, ch);
    EXPECT_EQ(s.top, TRect(0, 0, cw, 30));
    EXPECT_EQ(s.right, TRect(cw - 50, 30, cw, ch));
    EXPECT_EQ(s.rest, TRect(0, 30, cw - 50, ch));
    // Only the horizontal position follows the form: 700 wide gives 560 to 640, while top and
    // height stay at 250 and 25.
    EXPECT_EQ(s.button, TRect(cw - 140, 250, cw - 60, 275));
}

struct Case {
    const char* name;
    // Acts on the Qt window and not on the form's properties, so the form hears of the new size
    // only through the resize event.
    std::function<void(QWidget* window)> act;
};

// The cases run in this order on one form. Each starts from the size the last one left, so the
// restore needs the maximise before it.
const Case kCases[] = {
    {"dragged wider", [](QWidget* w) { w->resize(700, 500); }},
    {"dragged narrower", [](QWidget* w) { w->resize(330, 260); }},
    {"maximised", [](QWidget* w) { w->showMaximized(); }},
    {"restored", [](QWidget* w) { w->showNormal(); }},
    {"dragged again after the restore", [](QWidget* w) { w->resize(520, 410); }},
};

TEST(UserResize, ATopLevelFormKnowsItsNewSizeAndLayoutInOnResize)
{
    auto* f = new Laid(nullptr, false);
    f->Show();
    Application->ProcessMessages();
    QWidget* window = f->Widget()->window();
    // Measured once before any case; later widths are expected to be the client width plus this
    // same difference.
    const int frameW = f->Width - f->ClientWidth, frameH = f->Height - f->ClientHeight;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QSize before = window->size();
        // Cleared right before the action, so what is found afterwards comes from this case alone.
        f->seen = {};
        c.act(window);
        Application->ProcessMessages();
        ASSERT_NE(window->size(), before) << "the case must change the size";
        ASSERT_GE(f->seen.calls, 1);
        // Qt's size of a top-level window leaves the frame out, so it is the client area.
        const int cw = window->width(), ch = window->height();
        ExpectPlacedFor(f->seen, cw, ch);
        EXPECT_EQ(f->seen.width, cw + frameW);
        EXPECT_EQ(f->seen.height, ch + frameH);
        // And read after the event, as any later handler would.
        EXPECT_EQ(int(f->Width), cw + frameW);
        EXPECT_EQ(int(f->ClientHeight), ch);
    }
    // The program's own sizes still stand as set and still fire OnResize.
    f->seen = {};
    // Width and Height include the frame, so the client area expected below is smaller by frameW
    // and frameH.
    f->SetBounds(f->Left, f->Top, 611, 433);
    Application->ProcessMessages();
    EXPECT_EQ(int(f->Width), 611);
    EXPECT_EQ(int(f->Height), 433);
    ASSERT_GE(f->seen.calls, 1);
    EXPECT_EQ(f->seen.width, 611);
    ExpectPlacedFor(f->seen, 611 - frameW, 433 - frameH);
    f->seen = {};
    f->ClientWidth = 380;
    Application->ProcessMessages();
    ASSERT_GE(f->seen.calls, 1);
    // Only the width was set; the height must still be the one that came from 433.
    ExpectPlacedFor(f->seen, 380, 433 - frameH);
    delete f;
}

TEST(UserResize, AnMdiChildKnowsItsNewSizeAndLayoutInOnResize)
{
    auto* frame = new TForm(Application);
    frame->FormStyle = fsMDIForm;
    Application->FormCreated(frame);
    frame->SetBounds(0, 0, 1000, 800);
    frame->Show();
    Application->ProcessMessages();
    // Owned by the MDI frame, so deleting the frame at the end frees this form too.
    auto* f = new Laid(frame, true);
    Application->ProcessMessages();
    QMdiSubWindow* sub = Sub(f);
    // For a child the frame is what the sub window adds around the form's widget.
    const int frameW = sub->width() - f->Widget()->width(), frameH = sub->height() - f->Widget()->height();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QSize before = sub->size();
        f->seen = {};
        c.act(sub);
        Application->ProcessMessages();
        ASSERT_NE(sub->size(), before) << "the case must change the size";
        ASSERT_GE(f->seen.calls, 1);
        const int cw = f->Widget()->width(), ch = f->Widget()->height();
        ExpectPlacedFor(f->seen, cw, ch);
        // The child's Width is the outer width of its sub window, title bar and borders included.
        EXPECT_EQ(f->seen.width, sub->width());
        EXPECT_EQ(f->seen.height, sub->height());
        EXPECT_EQ(cw, sub->width() - frameW);
        EXPECT_EQ(ch, sub->height() - frameH);
    }
    f->seen = {};
    f->Width = 611;
    Application->ProcessMessages();
    EXPECT_EQ(int(f->Width), 611);
    ASSERT_GE(f->seen.calls, 1);
    EXPECT_EQ(f->seen.width, 611);
    // The height is read from the widget, since setting Width leaves it as the last case made it.
    ExpectPlacedFor(f->seen, 611 - frameW, f->Widget()->height());
    delete frame;
}

} // namespace
