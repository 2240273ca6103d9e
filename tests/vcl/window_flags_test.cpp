// A form's title bar buttons and frame follow its BorderStyle and BorderIcons
// as on Windows, for a window of its own as for an MDI child.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QWidget>

#include "platform/vcl/vcl.h"

namespace {

// What a title bar offers, as plain yes or no values that can be written in a table.
struct Buttons { bool close, minimize, maximize, help, frameless; };

Buttons Of(Qt::WindowFlags f)
{
    // Close counts only with the system menu flag beside it; either flag alone is read as no close
    // button.
    return {f.testFlag(Qt::WindowCloseButtonHint) && f.testFlag(Qt::WindowSystemMenuHint),
            f.testFlag(Qt::WindowMinimizeButtonHint), f.testFlag(Qt::WindowMaximizeButtonHint),
            f.testFlag(Qt::WindowContextHelpButtonHint), f.testFlag(Qt::FramelessWindowHint)};
}

// Turns the values into words, so one comparison covers all five and a failure names the buttons
// instead of printing flag bits.
std::string Text(const Buttons& b)
{
    return std::string(b.close ? "close " : "") + (b.minimize ? "min " : "") + (b.maximize ? "max " : "")
           + (b.help ? "help " : "") + (b.frameless ? "frameless" : "");
}

TEST(WindowFlags, FollowBorderStyleAndIcons)
{
    // Leaves biHelp out; the cases that want it name it themselves.
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
    // "fixed" says whether the user must be kept from resizing the window.
    struct Case { const char* name; TBorderStyle style; TBorderIcons icons; Buttons want; bool fixed; };
    // The style comes first: dialogs and tool windows drop minimise and maximise even when the
    // icons ask for them. Without biSystemMenu no button is left at all, and help shows only where
    // there is no minimise button, as in the dialog case.
    const Case cases[] = {
        {"sizeable, all icons", bsSizeable, all, {true, true, true, false, false}, false},
        {"sizeable, no maximise", bsSizeable, {biSystemMenu, biMinimize}, {true, true, false, false, false}, false},
        {"single, all icons", bsSingle, all, {true, true, true, false, false}, true},
        {"single, close only", bsSingle, {biSystemMenu}, {true, false, false, false, false}, true},
        // The wait windows: a title and nothing to click.
        {"single, no icons", bsSingle, {}, {false, false, false, false, false}, true},
        {"single, minimise without system menu", bsSingle, {biMinimize, biMaximize},
         {false, false, false, false, false}, true},
        {"dialog, all icons", bsDialog, all, {true, false, false, false, false}, true},
        {"dialog with help", bsDialog, {biSystemMenu, biHelp}, {true, false, false, true, false}, true},
        {"help beside minimise is not shown", bsSingle, {biSystemMenu, biMinimize, biHelp},
         {true, true, false, false, false}, true},
        {"tool window", bsToolWindow, all, {true, false, false, false, false}, true},
        {"sizeable tool window", bsSizeToolWin, all, {true, false, false, false, false}, false},
        {"none", bsNone, all, {false, false, false, false, true}, true},
    };
    // One MDI frame serves all cases; each case adds its child and deletes it again.
    auto* frame = new TForm(nullptr);
    frame->FormStyle = fsMDIForm;
    frame->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm f(nullptr);
        // Style and icons are set before the first Show, so the window appears with its final
        // flags.
        f.BorderStyle = c.style;
        f.BorderIcons = c.icons;
        f.ClientWidth = 300;
        f.ClientHeight = 120;
        f.Show();
        Application->ProcessMessages();
        QWidget* w = f.Widget();
        EXPECT_EQ(Text(Of(w->windowFlags())), Text(c.want));
        // A window that cannot be resized has equal minimum and maximum sizes; a sizeable one must
        // not.
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.fixed) << "fixed size";
        // Set again once shown, as the programs do for their wait windows.
        f.BorderIcons = all;
        // Where the case wants fewer icons, going through the full set makes this a real change on
        // a visible window.
        f.BorderIcons = c.icons;
        EXPECT_EQ(Text(Of(w->windowFlags())), Text(c.want)) << "set while shown";
        // Qt hides a widget when its window flags are set, so the form has to be shown again after
        // each change.
        EXPECT_TRUE(w->isVisible());

        if (c.style == bsNone)
            continue;   // an MDI child always has a title bar
        auto* child = new TForm(frame);
        child->FormStyle = fsMDIChild;
        child->BorderStyle = c.style;
        child->BorderIcons = c.icons;
        child->Show();
        Application->ProcessMessages();
        // The child's title bar belongs to the sub window around the form, so the flags are read
        // there. The cast gives null if the form was not placed in one.
        auto* sub = qobject_cast<QMdiSubWindow*>(child->Widget()->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(Text(Of(sub->windowFlags())), Text(c.want)) << "MDI child";
        delete child;
    }
    delete frame;
    // Lets events left over from the deletions run before the test ends.
    Application->ProcessMessages();
}

} // namespace
