// Forms: close query then close action, modal loops through the dialog seam,
// deferred frees, disabled forms, MDI frames.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/vcl.h"
#include "tests/vcl/gui_helpers.h"

namespace {

// Runs each row on a fresh form: Close fires OnCloseQuery, then OnClose if the query agreed, and
// the action left in the argument decides the form's fate. A form given caFree is still alive
// right after Close and goes away in ProcessMessages, so the checks come both before and after
// that call.
TEST(Form, CloseAsksThenActs)
{
    struct Case { bool canClose; TCloseAction action; bool hiddenAfter; bool freed; };
    const Case cases[] = {
        {false, caHide, false, false},  // refused: OnClose never runs
        {true, caHide, true, false},
        {true, caNone, false, false},
        {true, caFree, false, true},   // stays on screen until freed
    };
    for (const Case& c : cases) {
        // On the heap, because the caFree row lets the form delete itself; the rows that survive
        // are deleted at the end of the pass.
        auto* f = new TForm(nullptr);
        bool destroyed = false;
        std::vector<std::string> order;
        // Once this flag is set, f points at a deleted form, so every later use of f is guarded by
        // it.
        f->OnDestroy = [&](TObject*) { destroyed = true; };
        f->OnCloseQuery = [&](TObject*, bool& can) { order.push_back("query"); can = c.canClose; };
        // The action arrives preset to caHide, which is what a form without a handler of its own
        // would get.
        f->OnClose = [&](TObject*, TCloseAction& a) { order.push_back("close"); EXPECT_EQ(a, caHide); a = c.action; };
        f->Show();
        f->Close();
        // A refused close logs just "query"; an accepted one logs "query" and then "close".
        EXPECT_EQ(order.size(), c.canClose ? 2u : 1u);
        if (!destroyed)
            EXPECT_EQ(!f->Visible, c.hiddenAfter) << c.action;
        EXPECT_FALSE(destroyed) << "a freed form lives until messages are processed";
        Application->ProcessMessages();
        EXPECT_EQ(destroyed, c.freed) << c.action;
        if (!destroyed)
            delete f;
    }
}

TEST(Form, ClosingTheMainFormEndsRun)
{
    // Not a stack object: its deletion is itself part of the test, since it must clear MainForm.
    auto* main = new TForm(nullptr);
    // The first form announced here becomes the main form, and closing that one is what ends Run.
    Application->FormCreated(main);
    ASSERT_EQ(static_cast<TForm*>(Application->MainForm), main);
    // Run blocks, so the close is queued beforehand; a zero timer fires once the event loop is
    // turning.
    QTimer::singleShot(0, [main] { main->Close(); });
    Application->Run();
    EXPECT_TRUE(Application->Terminated);
    delete main;
    // A MainForm left pointing at the deleted form would mislead other tests in this process, such
    // as those that read MainForm->MDIChildCount.
    EXPECT_EQ(static_cast<TForm*>(Application->MainForm), nullptr);
}

// A modal form with one button that ends it and one that opens a message box from inside it. It
// records the box's answer and how often it was shown, so a test can check that the nested call
// came back with the right value.
struct Dialogo : TForm {
    explicit Dialogo(TComponent* o) : TForm(o)
    {
        Caption = "Dialogo";
        Aceptar = new TButton(this);
        // Clicking a button that has a ModalResult hands that value to the form, which ends
        // ShowModal; no OnClick is needed.
        Aceptar->ModalResult = mrOk;
        Preguntar = new TButton(this);
        Preguntar->OnClick = [this](TObject*) {
            answer = Application->MessageBox("\xBFSeguro?", "Confirmacion", MB_YESNO | MB_ICONQUESTION);
        };
        OnShow = [this](TObject*) { ++shows; };
    }
    TButton* Aceptar;
    TButton* Preguntar;
    int answer = 0;
    int shows = 0;
};

// ShowModal goes to the script's first step, whose function plays the user. Its click on Preguntar
// calls MessageBox, which takes the second step while the first is still running. The click on
// Aceptar then leaves mrOk on the form, and mrNone from the function tells the script not to
// override it.
TEST(Form, NestedModalLoopsThroughTheSeam)
{
    Dialogo d(nullptr);
    vcltest::DialogScript script;
    script.Form("Dialogo", [](TForm* f) {
              auto* d = static_cast<Dialogo*>(f);
              EXPECT_TRUE(d->Visible);
              d->Preguntar->Click();     // a message box inside the modal form
              d->Aceptar->Click();
              return mrNone;            // keep what the button set
          })
        .Message("\xBFSeguro?", "Confirmacion", IDYES);
    EXPECT_EQ(d.ShowModal(), mrOk);
    EXPECT_EQ(d.answer, IDYES);
    EXPECT_EQ(d.shows, 1);
    EXPECT_FALSE(d.Visible);
    // Seen lists dialogs in the order they opened: index 0 is the form, index 1 the message box
    // raised inside it.
    EXPECT_EQ(script.Seen().at(1).Flags, MB_YESNO | MB_ICONQUESTION);
}

// EXPECT_NONFATAL_FAILURE passes only if its block yields exactly one failure and that failure
// contains the given text. Each block therefore also proves that one bad dialog isn't reported
// twice.
TEST(DialogScript, UnscriptedOrMismatchedDialogsFailWithTheirText)
{
    // With no step to answer it, the yes/no box still returns, with IDNO. Any other answer would
    // add a second failure and break the outer check.
    EXPECT_NONFATAL_FAILURE(
        {
            vcltest::DialogScript script;
            EXPECT_EQ(Application->MessageBox("Puerto ocupado", "Aviso", MB_YESNO), IDNO);
        },
        "unscripted message box \"Aviso\": \"Puerto ocupado\"");
    EXPECT_NONFATAL_FAILURE(
        {
            vcltest::DialogScript script;
            script.Message("Otro texto", "Aviso", IDYES);
            Application->MessageBox("Puerto ocupado", "Aviso", MB_OK);
        },
        "got message box \"Aviso\": \"Puerto ocupado\"");
    // The script complains about unused steps when it is destroyed, so it must go out of scope
    // inside the macro's block.
    EXPECT_NONFATAL_FAILURE({ vcltest::DialogScript script; script.OpenFile("/tmp/a.gre"); },
                            "never came");
}

TEST(Form, RealModalLoopEndsOnModalResultAndOnClose)
{
    Dialogo d(nullptr);
    // No script: the real loop runs; a button's ModalResult ends it.
    vcl::DialogHandler none = vcl::SetDialogHandler([](const vcl::DialogRequest& r, vcl::DialogAnswer&) {
        // False for a form means "not handled here", which lets ShowModal run its real loop; other
        // kinds of dialog count as handled, so no real box can block the test.
        return r.Kind != vcl::DialogKind::Form;   // forms run for real
    });
    // Set before ShowModal, which doesn't return until the loop ends; the click arrives from
    // inside that loop.
    QTimer::singleShot(10, [&] { d.Aceptar->Click(); });
    EXPECT_EQ(d.ShowModal(), mrOk);
    QTimer::singleShot(10, [&] { d.Close(); });
    // Closing without a button counts as cancel. The same form was just shown with mrOk, so this
    // also shows that the earlier result isn't carried over.
    EXPECT_EQ(d.ShowModal(), mrCancel);
    int queries = 0;
    // The first close gives 1 > 1 and is refused, the second 2 > 1 and is accepted. The loop must
    // outlive the refusal at 10 ms and end at 30 ms.
    d.OnCloseQuery = [&](TObject*, bool& can) { can = ++queries > 1; };
    QTimer::singleShot(10, [&] { d.Close(); });
    QTimer::singleShot(30, [&] { d.Close(); });
    EXPECT_EQ(d.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
    // The handler is shared by the whole process, so the one found at the start is put back for
    // other tests.
    vcl::SetDialogHandler(std::move(none));
}

TEST(Form, DisabledFormRefusesInputToItsControls)
{
    TForm f(nullptr);
    auto* edit = new TEdit(&f);
    auto* button = new TButton(&f);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    f.Show();
    // Disabling the form disables the widgets inside it, while each control's Enabled property
    // keeps its own value, ready for when the form is enabled again.
    f.Enabled = false;
    EXPECT_TRUE(edit->Enabled) << "the control's own state stays";
    EXPECT_FALSE(edit->Widget()->isEnabled());
    // Input is tried by two routes, mouse events sent to the widget and Qt's own click(); neither
    // may reach OnClick.
    guitest::Click(button->Widget(), QPoint(5, 5));
    static_cast<QAbstractButton*>(button->Widget())->click();
    EXPECT_EQ(clicks, 0);
    f.Enabled = true;
    // The same call now counts once, which shows that the zero above came from the disabled form
    // and not from a handler that was never connected.
    static_cast<QAbstractButton*>(button->Widget())->click();
    EXPECT_EQ(clicks, 1);
}

// Width and Height are outer sizes, and the client area is what the frame leaves. With bsSingle
// the borders take 6 pixels each way and the caption 23 more in height, so 497 x 279 gives a
// client of 491 x 250.
TEST(Form, OuterAndClientSize)
{
    TForm f(nullptr);
    // The caption holds CP1252 bytes, where \xF3 is "ó"; the window title must come out as the
    // same text in Unicode.
    f.Caption = "Configuraci\xF3n";
    EXPECT_EQ(f.Widget()->windowTitle(), QString::fromUtf8(u8"Configuración"));
    f.BorderStyle = bsSingle;
    f.Width = 497;
    f.Height = 279;
    EXPECT_EQ(int(f.ClientWidth), 497 - 6);
    EXPECT_EQ(int(f.ClientHeight), 279 - 6 - 23);
    // Setting the client size works backwards to the outer one: 300 + 6 = 306.
    f.ClientWidth = 300;
    EXPECT_EQ(int(f.Width), 306);
    // Dropping the border keeps the outer width, so all 306 pixels become client.
    f.BorderStyle = bsNone;
    EXPECT_EQ(int(f.ClientWidth), 306);

    TForm g(nullptr);
    g.Constraints->MinWidth = 960;
    g.Constraints->MinHeight = 594;
    g.SetBounds(0, 0, 500, 300);
    EXPECT_EQ(int(g.Width), 960) << "the minimum holds for code too";
    EXPECT_EQ(int(g.Height), 594);
}

struct Frame : TForm {
    explicit Frame(TComponent* o) : TForm(o) { FormStyle = fsMDIForm; Caption = "Marco"; }
};
// An MDI child that logs its close events and can be told to refuse. Its handlers keep a reference
// to the log and the bare name pointer, so both must outlive the form; the tests pass a fixture
// member and string literals. OnClose reads MainForm, so a main form must be registered first.
struct Doc : TForm {
    Doc(TComponent* o, bool refuse, std::vector<std::string>& log, const char* name) : TForm(o)
    {
        FormStyle = fsMDIChild;
        Caption = name;
        OnCloseQuery = [this, refuse, &log, name](TObject*, bool& can) {
            log.push_back(std::string("query ") + name);
            can = !refuse;
        };
        OnClose = [this, &log, name](TObject*, TCloseAction& a) {
            log.push_back(std::string("close ") + name + " count " + std::to_string(int(Application->MainForm->MDIChildCount)));
            a = caFree;
        };
    }
};

// Gives each test a visible MDI frame registered as the main form. TearDown deletes the frame
// before the fixture's members go, so log is still there while children left open are destroyed
// with their owner.
class Mdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new Frame(Application);
        Application->FormCreated(frame);
        frame->Width = 900;
        frame->Height = 700;
        frame->Show();
    }
    void TearDown() override { delete frame; }
    Frame* frame = nullptr;
    std::vector<std::string> log;
};

TEST_F(Mdi, FrameCloseAsksEveryChildAndOneNoKeepsAll)
{
    auto* a = TForm::Create<TForm>(frame);  // plain child-less form to check ownership works
    delete a;
    auto* d1 = new Doc(frame, false, log, "uno");
    // The child is built with plain new, so its creation step is run by hand; the visibility check
    // below relies on it.
    d1->DoCreate();
    auto* d2 = new Doc(frame, true, log, "dos");
    d2->DoCreate();
    EXPECT_EQ(int(frame->MDIChildCount), 2);
    EXPECT_TRUE(d1->Visible) << "an MDI child shows when made";
    bool frameAsked = false;
    frame->OnCloseQuery = [&](TObject*, bool&) { frameAsked = true; };
    // CloseQuery only asks, so both children stay open whatever they answer. The refusal from
    // "dos" decides the result before the frame's own handler is reached.
    EXPECT_FALSE(frame->CloseQuery());
    EXPECT_FALSE(frameAsked) << "a child's No stops before the frame's own question";
    EXPECT_EQ(int(frame->MDIChildCount), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "query dos"), 1);
    // Emptied so that the last entry below can only come from d1's own Close.
    log.clear();
    d1->Close();
    // The caFree action is deferred, so during OnClose the count is still 2; it drops to 1 once
    // messages are processed.
    EXPECT_EQ(log.back(), "close uno count 2") << "the closing child still counts";
    Application->ProcessMessages();
    EXPECT_EQ(int(frame->MDIChildCount), 1);
}

TEST_F(Mdi, ActiveChildCascadeAndMinimiseAll)
{
    auto* d1 = new Doc(frame, false, log, "uno");
    d1->DoCreate();
    auto* d2 = new Doc(frame, false, log, "dos");
    d2->DoCreate();
    EXPECT_EQ(static_cast<TForm*>(frame->ActiveMDIChild), d2);
    d2->Left = 10;
    d2->Top = 20;
    // The child's widget sits inside a wrapping window in the MDI area, and that wrapper is what
    // Left and Top move.
    EXPECT_EQ(d2->Widget()->parentWidget()->pos(), QPoint(10, 20)) << "relative to the MDI client";
    TWindowMinimizeAll all(frame);
    EXPECT_TRUE(all.Execute());
    EXPECT_EQ(TWindowState(d1->WindowState), wsMinimized);
    EXPECT_EQ(TWindowState(d2->WindowState), wsMinimized);
    // Closes one child, not all of them: two were open and one remains after the deferred free.
    TWindowClose close(frame);
    EXPECT_TRUE(close.Execute());
    Application->ProcessMessages();
    EXPECT_EQ(int(frame->MDIChildCount), 1);
}

TEST(Form, ParentedIntoAnotherWindowAndFreedOnClose)
{
    TForm host(nullptr);
    host.BorderStyle = bsSingle;
    host.ClientWidth = 600;
    host.ClientHeight = 400;
    host.Show();
    // Owned by host but expected to free itself on close, hence the heap; host must then let go of
    // it, which the final ControlCount of 0 confirms.
    auto* progress = new TForm(&host);
    progress->BorderStyle = bsNone;
    // A form with a Parent becomes a plain child widget, no longer a window, and its position
    // counts from the host's client area.
    progress->Parent = &host;
    progress->SetBounds(100, 50, 337, 151);
    bool destroyed = false;
    progress->OnDestroy = [&](TObject*) { destroyed = true; };
    progress->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    progress->Show();
    QWidget* w = progress->Widget();
    EXPECT_FALSE(w->isWindow());
    EXPECT_EQ(w->mapTo(host.ClientWidget(), QPoint(0, 0)), QPoint(100, 50));
    // With bsNone there is no frame to subtract, so the widget has exactly the bounds that were
    // set.
    EXPECT_EQ(w->size(), QSize(337, 151));
    EXPECT_TRUE(w->isVisible());
    progress->Close();
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(host.ControlCount(), 0);
}

TEST(Application, ExceptionInAHandlerIsShownNotPropagated)
{
    TForm f(nullptr);
    auto* b = new TButton(&f);
    b->OnClick = [](TObject*) { throw Exception("Fallo de lectura"); };
    vcltest::DialogScript script;
    AnsiString title = Application->Title;
    // The message shown gains a full stop that the exception's text lacks.
    script.Message("Fallo de lectura.", title, IDOK);
    // The exception must be caught before it passes through Qt's click(); the script then checks
    // that it reached the user as a message box.
    static_cast<QAbstractButton*>(b->Widget())->click();
}

TEST(Application, ProcessMessagesFreesReleasedForms)
{
    auto* f = new TForm(nullptr);
    bool destroyed = false;
    f->OnDestroy = [&](TObject*) { destroyed = true; };
    // Release only marks the form for deletion, so code still running in one of its handlers can
    // finish first.
    f->Release();
    EXPECT_FALSE(destroyed);
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
}

// Qt keeps override cursors on a stack where each set needs its own restore. Screen->Cursor hides
// that: after three sets, one of them a repeat, a single crDefault must leave no override at all.
TEST(Screen, CursorIsOneValueNotAStack)
{
    Screen->Cursor = crHourGlass;
    Screen->Cursor = crHourGlass;
    Screen->Cursor = crHandPoint;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    Screen->Cursor = crDefault;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one reset undoes any number of sets";
}

} // namespace
