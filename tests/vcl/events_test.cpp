// Which programmatic changes fire which handlers, and how often.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "platform/vcl/vcl.h"
#include "tests/support/test_support.h"
#include "tests/vcl/gui_helpers.h"

namespace {

struct Counted : TForm {
    explicit Counted(TComponent* o) : TForm(o) {}
};

TEST(Events, ProgrammaticChangesFireOncePerRealChange)
{
    Counted form(nullptr);
    auto* check = new TCheckBox(&form);
    auto* radio = new TRadioButton(&form);
    auto* group = new TRadioGroup(&form);
    group->Items->Add("A");
    group->Items->Add("B");
    auto* combo = new TComboBox(&form);
    // This style allows no free text, so Text follows ItemIndex and is empty once the index is -1.
    combo->Style = csDropDownList;
    combo->Items->Add("uno");
    combo->Items->Add("dos");
    auto* edit = new TEdit(&form);
    auto* memo = new TMemo(&form);

    int checkClicks = 0, radioClicks = 0, groupClicks = 0, comboChanges = 0, editChanges = 0, memoChanges = 0;
    // The handlers are attached after the items have been added, so filling the lists cannot count
    // as a change.
    check->OnClick = [&](TObject*) { ++checkClicks; };
    radio->OnClick = [&](TObject*) { ++radioClicks; };
    group->OnClick = [&](TObject*) { ++groupClicks; };
    combo->OnChange = [&](TObject*) { ++comboChanges; };
    edit->OnChange = [&](TObject*) { ++editChanges; };
    memo->OnChange = [&](TObject*) { ++memoChanges; };

    struct Case { const char* what; std::function<void()> act; int* counter; int want; };
    // The cases run in order on the same controls, and the "again" and "same index" ones rely on
    // the state left by the case before them. Reordering them changes what should be counted.
    const Case cases[] = {
        {"check box checked", [&] { check->Checked = true; }, &checkClicks, 1},
        {"check box checked again", [&] { check->Checked = true; }, &checkClicks, 0},
        {"check box unchecked", [&] { check->Checked = false; }, &checkClicks, 1},
        {"radio checked", [&] { radio->Checked = true; }, &radioClicks, 1},
        {"radio checked again", [&] { radio->Checked = true; }, &radioClicks, 0},
        {"radio group index", [&] { group->ItemIndex = 1; }, &groupClicks, 1},
        {"radio group same index", [&] { group->ItemIndex = 1; }, &groupClicks, 0},
        {"combo index in code", [&] { combo->ItemIndex = 1; }, &comboChanges, 0},
        {"combo to no item", [&] { combo->ItemIndex = -1; }, &comboChanges, 0},
        {"edit text in code", [&] { edit->Text = "x"; }, &editChanges, 1},
        {"memo line added", [&] { memo->Lines->Add("linea"); }, &memoChanges, 1},
        {"memo text set", [&] { memo->Text = "a\r\nb"; }, &memoChanges, 1},
    };
    for (const Case& c : cases) {
        // The counters are never reset, so each case compares the difference: the check box ends
        // at 2 in total, but no single step may add more than 1.
        int before = *c.counter;
        c.act();
        EXPECT_EQ(*c.counter - before, c.want) << c.what;
    }
    EXPECT_EQ(AnsiString(combo->Text), "");
    EXPECT_TRUE(check->Checked == false);
    EXPECT_EQ(int(group->ItemIndex), 1);
}

TEST(Events, ComboChoiceOfTheUserFiresOnChange)
{
    TForm form(nullptr);
    auto* combo = new TComboBox(&form);
    combo->Style = csDropDownList;
    combo->Items->Add("uno");
    combo->Items->Add("dos");
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    auto* q = static_cast<QComboBox*>(combo->Widget());
    // Code that sets the index moves the Qt box in the same way, so this call alone must not
    // count. Qt emits activated only for a user's choice; a total of 1 shows that the two together
    // fire OnChange once.
    q->setCurrentIndex(1);
    emit q->activated(1);   // what a choice in the list emits
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(int(combo->ItemIndex), 1);
}

TEST(Events, EditModifiedByTypingNotByCode)
{
    TForm form(nullptr);
    form.Show();
    auto* edit = new TEdit(&form);
    edit->Text = "abc";
    EXPECT_FALSE(edit->Modified);
    // Only a visible widget can really take the focus, which is why the form is shown before
    // anything is typed.
    edit->SetFocus();
    guitest::Type(edit->Widget(), "d");
    EXPECT_TRUE(edit->Modified);
    // The letter lands after "abc", so setting the text must leave the caret at its end.
    EXPECT_EQ(AnsiString(edit->Text), "abcd");
    // Setting the text clears Modified even after typing, so a program can load a new value and
    // then detect only the user's edits.
    edit->Text = "nuevo";
    EXPECT_FALSE(edit->Modified);

    // MaxLength limits typing only: a longer text set in code stays whole.
    edit->MaxLength = 5;
    // "nuevo" already has the 5 characters allowed, so both letters are refused. The 15 characters
    // set from code below are not cut.
    guitest::Type(edit->Widget(), "xy");
    EXPECT_EQ(AnsiString(edit->Text), "nuevo");
    edit->Text = "demasiado largo";
    EXPECT_EQ(AnsiString(edit->Text), "demasiado largo");
}

TEST(Events, KeyPressCanDropOrReplaceTheCharacter)
{
    TForm form(nullptr);
    form.Show();
    auto* edit = new TEdit(&form);
    std::vector<int> seen;
    edit->OnKeyPress = [&](TObject*, char& key) {
        // The code is recorded before the handler changes it, so the list holds 'a' and not 'b'.
        // The cast keeps characters above 127 from being logged as negative numbers.
        seen.push_back(static_cast<unsigned char>(key));
        if (key == '/')
            key = 0;            // dropped
        else if (key == 'a')
            key = 'b';          // replaced
    };
    WORD down = 0;
    edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { down = key; };
    edit->SetFocus();
    // The key is passed by reference and the edit inserts what the handler leaves in it: x stays,
    // / becomes 0 and vanishes, a turns into b, which makes "xb".
    guitest::Type(edit->Widget(), "x/a");
    EXPECT_EQ(AnsiString(edit->Text), "xb");
    guitest::Key(edit->Widget(), Qt::Key_Return, "\r");
    guitest::Key(edit->Widget(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(seen, (std::vector<int>{'x', '/', 'a', 13, 8}));
    // Delete carries no character here, so it is checked through OnKeyDown. Each key overwrites
    // down, so it has to be the last one sent.
    guitest::Key(edit->Widget(), Qt::Key_Delete);
    EXPECT_EQ(down, VK_DELETE);
}

TEST(Events, MouseOverALabelIsTheLabelsNotTheForms)
{
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetBounds(10, 10, 60, 13);
    label->Caption = "Nivel";
    form.Show();
    std::vector<std::string> log;
    label->OnClick = [&](TObject*) { log.push_back("label click"); };
    label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        log.push_back("label down " + std::to_string(x) + "," + std::to_string(y));
    };
    form.OnClick = [&](TObject*) { log.push_back("form click"); };
    form.OnMouseMove = [&](TObject*, TShiftState, int, int) { log.push_back("form move"); };
    // The position reaches the handler relative to the label: 3,4 and not the form's 13,14.
    guitest::Click(label->Widget(), QPoint(3, 4));
    // The label has no move handler. Qt hands a mouse event that a widget ignores on to its
    // parent, so the label has to keep this one or the form would log a move.
    guitest::Mouse(label->Widget(), QEvent::MouseMove, Qt::NoButton, QPoint(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"label down 3,4", "label click"}));
    log.clear();
    // (200, 100) is well outside the label, so this click shows that the form's handler works and
    // that its silence above means something.
    guitest::Click(form.ClientWidget(), QPoint(200, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"form click"}));
}

TEST(Events, EnterAndEscGoToTheDefaultAndCancelButtonsFirst)
{
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    auto* memo = new TMemo(&form);
    auto* ok = new TButton(&form);
    auto* cancel = new TButton(&form);
    std::vector<std::string> log;
    ok->OnClick = [&](TObject*) { log.push_back("ok"); };
    cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
    edit->OnKeyPress = [&](TObject*, char& k) { log.push_back("key " + std::to_string(int(k))); };
    form.Show();
    guitest::Key(edit->Widget(), Qt::Key_Return, "\r");
    EXPECT_EQ(log, (std::vector<std::string>{"key 13"})) << "no default button: the edit gets Enter";
    log.clear();
    ok->Default = true;
    cancel->Cancel = true;
    // With a default button the edit's OnKeyPress is not called at all: the log holds "ok" without
    // a "key 13" before it.
    guitest::Key(edit->Widget(), Qt::Key_Return, "\r");
    guitest::Key(edit->Widget(), Qt::Key_Escape, "\x1b");
    EXPECT_EQ(log, (std::vector<std::string>{"ok", "cancel"}));
    log.clear();
    guitest::Key(memo->Widget(), Qt::Key_Return, "\r");
    EXPECT_TRUE(log.empty()) << "a memo keeps its Enter";
    // A disabled default button does not swallow Enter; the key goes to the edit as if there were
    // no default button.
    ok->Enabled = false;
    guitest::Key(edit->Widget(), Qt::Key_Return, "\r");
    EXPECT_EQ(log, (std::vector<std::string>{"key 13"}));
}

TEST(Events, TimerEnableRestartsTheInterval)
{
    TTimer timer(nullptr);
    int fired = 0;
    timer.Interval = 120;
    timer.OnTimer = [&](TObject*) { ++fired; };
    timer.Enabled = true;
    guitest::Wait(80);
    // Enabled is already true, yet the assignment must still restart the count. The first tick was
    // due at 120 ms and moves to 80 + 120 = 200, so nothing has fired at 160, and the next wait
    // runs to 280.
    timer.Enabled = true;        // restart: the first tick moves on by the whole interval
    guitest::Wait(80);
    EXPECT_EQ(fired, 0);
    guitest::Wait(120);
    // At least one tick, not exactly one, because a slow machine may stretch the wait past a
    // second interval.
    EXPECT_GE(fired, 1);
    timer.Enabled = false;
    int now = fired;
    // The wait is longer than the 120 ms interval, so a timer still running would have ticked
    // again.
    guitest::Wait(200);
    EXPECT_EQ(fired, now);
}

} // namespace
