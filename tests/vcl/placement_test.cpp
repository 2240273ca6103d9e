// Where a form opens: centred on its owner as the owner stands now (moved or
// maximised, not where the program last put it), kept within the screen, and
// never pushed down into an owner smaller than itself.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/vcl/vcl.h"

namespace {

TEST(Placement, ADialogOpensCentredOnItsOwnerAndWithinTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect owner;    // outer bounds as the program sets them
        QSize dialog;   // outer size
        bool maximised;
    };
    const Case cases[] = {
        {"smaller than its owner", {100, 80, 500, 400}, {200, 150}, false},
        {"taller than its owner: centred, not top-aligned", {100, 200, 400, 200}, {300, 284}, false},
        {"at the screen's corner: kept on it", {0, 0, 200, 150}, {300, 300}, false},
        {"owner maximised: centred on the screen, not on the restored place", {150, 100, 300, 200}, {200, 150}, true},
    };
    for (const Case& c : cases) {
        TForm owner(nullptr);
        owner.SetBounds(c.owner.x(), c.owner.y(), c.owner.width(), c.owner.height());
        owner.Show();
        if (c.maximised)
            owner.WindowState = wsMaximized;
        Application->ProcessMessages();
        TForm dialog(&owner);
        dialog.Position = poOwnerFormCenter;
        dialog.SetBounds(0, 0, c.dialog.width(), c.dialog.height());
        dialog.Show();
        Application->ProcessMessages();
        // The owner's frame as the platform drew it (a few pixels off the bounds
        // set, whose frame is our estimate); maximised, the screen.
        const QRect area = owner.Widget()->frameGeometry();
        if (c.maximised)
            EXPECT_EQ(area.size(), screen.size()) << c.what;
        else
            EXPECT_LT((area.center() - c.owner.center()).manhattanLength(), 16) << c.what;
        const int x = std::clamp(area.x() + (area.width() - c.dialog.width()) / 2, screen.left(),
                                 screen.right() + 1 - c.dialog.width());
        const int y = std::clamp(area.y() + (area.height() - c.dialog.height()) / 2, screen.top(),
                                 screen.bottom() + 1 - c.dialog.height());
        EXPECT_EQ(dialog.Left, x) << c.what;
        EXPECT_EQ(dialog.Top, y) << c.what;
    }
}

} // namespace
