// Menus and actions: clicks, links to actions, the MDI window list.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>

#include "platform/vcl/vcl.h"
#include "tests/support/test_support.h"

namespace {

// Exercises VCL menus through the Qt objects beneath them: the tests trigger or inspect the
// QAction and QMenu behind an item and compare them with what the VCL side was told. Items get an
// owner from NewItem and a parent from Add, two separate ties that matter once items are taken
// out. The window list is tested by emitting aboutToShow by hand, which stands for the user
// opening the menu.
TEST(Menu, ItemsClickRunTheirHandlerOrTheirAction)
{
    TForm f(nullptr);
    // Declared after f, as the action below is, so both are destroyed before the form that owns
    // them.
    TMainMenu menu(&f);
    auto* archivo = NewItem(&f, "&Archivo", nullptr);
    menu.Items->Add(archivo);
    int own = 0, executed = 0;
    TObject* sender = nullptr;
    auto* abrir = NewItem(&f, "Abrir", [&](TObject* s) { ++own; sender = s; });
    auto* salir = new TMenuItem(&f);
    TAction accion(&f);
    accion.Caption = "Salir";
    accion.OnExecute = [&](TObject*) { ++executed; };
    // Linked after the caption is set but before Enabled changes, so the test covers both what is
    // taken over at linking and what follows later.
    salir->Action = &accion;
    archivo->Add(abrir);
    archivo->Add(NewItem(&f, "-", nullptr));
    archivo->Add(salir);
    f.Menu = &menu;

    abrir->QtAction()->trigger();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(sender, abrir);
    salir->QtAction()->trigger();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(AnsiString(salir->Caption), "Salir") << "the item follows its action";
    accion.Enabled = false;
    EXPECT_FALSE(salir->Enabled);
    EXPECT_FALSE(salir->QtAction()->isEnabled());
    EXPECT_TRUE(archivo->Items(1)->QtAction()->isSeparator());

    // Items taken out stay with their owner; Clear frees them.
    archivo->Delete(0);
    EXPECT_EQ(int(archivo->Count), 2);
    EXPECT_EQ(abrir->Parent(), nullptr);
    archivo->Clear();
    EXPECT_EQ(int(archivo->Count), 0);
    // It was already out of the menu when Clear ran, so it is still alive here; salir is not.
    delete abrir;
}

TEST(Menu, ASeparatorIsALineWithoutText)
{
    TForm f(nullptr);
    TPopupMenu popup(&f);
    for (const char* c : {"Abrir", "-", "Salir"})
        popup.Items->Add(NewItem(&f, c, nullptr));
    popup.Items->Refresh();
    QMenu* m = popup.Items->SubMenu();
    // The menu is never shown, so it needs a size before it can be grabbed and asked for geometry.
    m->adjustSize();
    QAction* line = popup.Items->Items(1)->QtAction();
    ASSERT_TRUE(line->isSeparator());
    EXPECT_TRUE(line->text().isEmpty());
    QImage shot = m->grab().toImage();
    shot.save(QString::fromStdString((kvrtest::OutputDir("vcl") / "menu_separador.png").string()));
    // Pixels with a grey value under 100 count as text, so the separator's own line has to be
    // lighter than that.
    const QRect r = m->actionGeometry(line);
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_EQ(dark, 0) << "text drawn on the separator's row";
    // The items around it still show their captions.
    EXPECT_EQ(popup.Items->Items(0)->QtAction()->text(), "Abrir");
}

TEST(Menu, WindowMenuListsTheMdiChildren)
{
    auto* frame = new TForm(Application);
    frame->FormStyle = fsMDIForm;
    Application->FormCreated(frame);
    ASSERT_EQ(static_cast<TForm*>(Application->MainForm), frame);
    auto* menu = new TMainMenu(frame);
    auto* ventana = NewItem(frame, "Ventana", nullptr);
    ventana->Add(NewItem(frame, "Cascada", nullptr));
    menu->Items->Add(ventana);
    frame->Menu = menu;
    frame->WindowMenu = ventana;
    frame->Show();
    for (const char* name : {"a.ggr", "b.ggr"}) {
        auto* child = new TForm(frame);
        child->FormStyle = fsMDIChild;
        child->Caption = name;
        child->DoCreate();
    }
    QMenu* m = ventana->SubMenu();
    emit m->aboutToShow();
    QStringList texts;
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Cascada", "&1 a.ggr", "&2 b.ggr"}));
    emit m->aboutToShow();
    // Four are Cascada, a separator and the two children; appending the list a second time would
    // make seven.
    EXPECT_EQ(m->actions().size(), 4) << "the list is rebuilt, not appended to";
    // The menu, its items and the children all have the frame as owner and go with it.
    delete frame;
}

} // namespace
