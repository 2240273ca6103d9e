// The MDI frame's window list, walked through many orders of opening, closing,
// re-titling, arranging and rebuilding the menu: after every step the menu
// lists exactly the open children, the MDI area holds exactly their frames,
// and nothing freed is touched again (this test runs under ASan in CI).
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <map>
#include <sstream>

#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/vcl.h"

namespace {

// Used both for the question and for the scripted answer to it, so the two texts cannot drift
// apart.
const char* const Pregunta = "¿Cerrar la ventana?";

// A child that asks before it closes and is freed on close, as the programs' are.
struct Hija : TForm {
    Hija(TComponent* o, const AnsiString& titulo, TMenuItem* ventana) : TForm(o)
    {
        FormStyle = fsMDIChild;
        Caption = titulo;
        // The programs' children name the frame's menu too; it must change nothing.
        WindowMenu = ventana;
        // Only Yes lets the close go on; after No the child stays open and listed.
        OnCloseQuery = [](TObject*, bool& can) {
            can = Application->MessageBox(Pregunta, "Aviso", MB_YESNO | MB_ICONWARNING) == IDYES;
        };
        // With caFree the form deletes itself, so a pointer to it is dead once the close is done.
        OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    }
};

// Builds an MDI frame with a menu and runs steps written as text: an operation and up to two
// words. It keeps its own record of the open children and their order, and the "menu" step holds
// the real menu and the MDI area against that record.
class Recorrido {
public:
    Recorrido()
    {
        frame = new TForm(Application);
        frame->FormStyle = fsMDIForm;
        Application->FormCreated(frame);
        frame->SetBounds(0, 0, 900, 700);
        menu = new TMainMenu(frame);
        archivo = NewItem(frame, "Archivo", nullptr);
        archivo->Add(NewItem(frame, "Nuevo", nullptr));
        // Starts with two entries of its own, a command and a separator; the list of children has
        // to come and go without touching them.
        ventana = NewItem(frame, "Ventana", nullptr);
        ventana->Add(NewItem(frame, "Cascada", nullptr));
        ventana->Add(NewItem(frame, "-", nullptr));
        menu->Items->Add(archivo);
        menu->Items->Add(ventana);
        frame->Menu = menu;
        frame->WindowMenu = ventana;
        frame->Show();
    }
    // Children still open belong to the frame and are freed with it; the event loop then runs what
    // the deletion left behind.
    ~Recorrido() { delete frame; Application->ProcessMessages(); }

    // Runs one step; returns a failure text, empty when all is as expected.
    std::string Paso(const std::string& paso)
    {
        // Words that are not given stay empty, so "menu" leaves a and b blank.
        std::istringstream in(paso);
        std::string op, a, b;
        in >> op >> a >> b;
        if (op == "open") {
            auto* h = new Hija(frame, a.c_str(), ventana);
            h->DoCreate();
            hijas[a] = h;
            orden.push_back(a);
        } else if (op == "close") {
            // The answer must be in place before Close, which asks its question at once.
            vcltest::DialogScript script;
            script.Message(Pregunta, "Aviso", b == "yes" ? IDYES : IDNO);
            hijas.at(a)->Close();
            Application->ProcessMessages();
            // Only a Yes removes the child from the record. After a No it must still be found in
            // the menu.
            if (b == "yes") {
                hijas.erase(a);
                orden.erase(std::find(orden.begin(), orden.end(), a));
            }
        } else if (op == "title") {
            TForm* h = hijas.at(a);
            hijas.erase(a);
            hijas[b] = h;
            // The new title takes the old one's place: after "title A Z" the order A, B becomes Z,
            // B, because a new caption must not move the entry.
            std::replace(orden.begin(), orden.end(), a, b);
            h->Caption = b.c_str();
        } else if (op == "cascade") {
            frame->Cascade();
        } else if (op == "tile") {
            frame->Tile();
        } else if (op == "max") {
            hijas.at(a)->WindowState = wsMaximized;
        } else if (op == "disable") {   // a download switches the menu off and on
            ventana->Enabled = false;
            ventana->Enabled = true;
        } else if (op == "recaption") {
            // The same text again: the assignment itself is what the step tries, and the list must
            // come through it.
            ventana->Caption = "Ventana";
        } else if (op == "additem") {
            extra = NewItem(frame, "Minimizar todas", nullptr);
            // Goes between the command and the separator, which shifts the entries behind it while
            // children are listed.
            ventana->Insert(1, extra);
        } else if (op == "delitem") {
            delete extra;
            // Deleting null does nothing, so a second "delitem" would do no harm.
            extra = nullptr;
        } else if (op == "rebar") {
            frame->Menu = menu;
        } else if (op == "rewindow") {
            // Moves the list to the other menu and straight back, so it must end up under Ventana
            // again.
            frame->WindowMenu = archivo;
            frame->WindowMenu = ventana;
        } else if (op == "pick") {
            QAction* entry = Entrada(a);
            if (!entry)
                return "no entry for " + a;
            // Triggers the entry as a user's choice would; the child must be the active one after
            // the events have run.
            entry->trigger();
            Application->ProcessMessages();
            if (static_cast<TForm*>(frame->ActiveMDIChild) != hijas.at(a))
                return "choosing " + a + " did not activate it";
        } else if (op == "menu") {
            return Comprobar();
        } else {
            // A misspelt step fails the test instead of passing unnoticed.
            return "unknown step " + op;
        }
        return {};
    }

    // Opens the menu, reads the entries and compares them with the recorded order; then counts the
    // children and the visible frames. The text names each difference found and is empty when
    // there is none.
    std::string Comprobar()
    {
        QMenu* m = ventana->SubMenu();
        // Opening the menu for real gives the list its chance to be brought up to date. popup
        // returns at once, where exec would wait for a choice.
        m->popup(QPoint(10, 10));
        Application->ProcessMessages();
        std::vector<std::string> vistas, esperadas;
        // Entries of the window list begin with '&' and a number, such as "&1 A"; the menu's own
        // entries do not, so this alone tells them apart.
        for (QAction* act : m->actions())
            if (act->text().startsWith('&'))
                vistas.push_back(act->text().toStdString());
        m->hide();
        // Numbers start at 1 and follow the order of opening, so after closing A the child B moves
        // from "&2 B" to "&1 B".
        for (std::size_t i = 0; i < orden.size(); ++i)
            esperadas.push_back("&" + std::to_string(i + 1) + " " + orden[i]);
        auto* mdi = static_cast<QMdiArea*>(frame->MdiArea());
        int marcos = 0;
        // Only visible frames count, so an empty frame left on screen after a close is found even
        // if the menu is right.
        for (QMdiSubWindow* s : mdi->subWindowList())
            marcos += s->isVisible();
        std::ostringstream out;
        if (vistas != esperadas) {
            out << "menu lists";
            for (const std::string& v : vistas)
                out << " [" << v << "]";
            out << "; ";
        }
        if (int(frame->MDIChildCount) != int(orden.size()))
            out << "MDIChildCount " << int(frame->MDIChildCount) << "; ";
        if (marcos != int(orden.size()))
            out << marcos << " frames on screen; ";
        return out.str();
    }

    // Finds the list entry for a title, or null. It announces the menu without opening it, so the
    // list is current. Callers ask again each time instead of keeping the action, as the entries
    // may be rebuilt. The blank before the title keeps "A" from matching a longer title that ends
    // in A.
    QAction* Entrada(const std::string& titulo)
    {
        QMenu* m = ventana->SubMenu();
        emit m->aboutToShow();
        for (QAction* act : m->actions())
            if (act->text().endsWith(QString::fromStdString(" " + titulo)) && act->text().startsWith('&'))
                return act;
        return nullptr;
    }

    TForm* frame;
    TMainMenu* menu;
    TMenuItem* archivo;
    TMenuItem* ventana;
    TMenuItem* extra = nullptr;
    // Open children by their present title. The pointers own nothing: the forms belong to the
    // frame or free themselves on close.
    std::map<std::string, TForm*> hijas;
    // Titles in the order of opening, which the map, sorted by title, cannot give.
    std::vector<std::string> orden;
};

TEST(WindowList, FollowsTheChildrenInAnyOrder)
{
    struct Case { const char* name; std::vector<std::string> steps; };
    // Only a "menu" step compares the list, so each case ends with one; the steps between them let
    // several changes add up first.
    const Case cases[] = {
        {"the download steps", {"open A", "menu", "disable", "menu", "disable", "menu"}},
        {"rebuilt while listing", {"open A", "open B", "menu", "recaption", "additem", "menu", "delitem", "menu",
                                   "rebar", "menu", "rewindow", "menu"}},
        {"closing with No and Yes", {"open A", "open B", "open C", "close B no", "menu", "close B yes", "menu",
                                     "close A yes", "disable", "menu", "close C yes", "menu"}},
        {"closed after the menu was rebuilt", {"open A", "menu", "disable", "close A yes", "menu", "open B", "menu"}},
        {"re-titled", {"open A", "open B", "title A Z", "menu", "disable", "title Z Y", "menu"}},
        {"arranged", {"open A", "open B", "cascade", "menu", "tile", "disable", "menu", "max B", "menu",
                      "open C", "menu", "close B yes", "menu"}},
        {"chosen from the list", {"open A", "open B", "open C", "pick A", "menu", "disable", "pick C", "close C yes",
                                  "pick B", "menu"}},
        {"emptied and filled again", {"open A", "close A yes", "menu", "open A", "open B", "menu", "close A yes",
                                      "close B yes", "rebar", "menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so nothing left by one can hide or cause a failure in the
        // next.
        Recorrido r;
        for (const std::string& step : c.steps) {
            const std::string fault = r.Paso(step);
            // A failure does not stop the case: the later steps still run and show whether the
            // menu recovers.
            EXPECT_EQ(fault, "") << "after \"" << step << "\"";
        }
    }
}

TEST(WindowList, TheActiveChildIsChecked)
{
    Recorrido r;
    ASSERT_EQ(r.Paso("open A"), "");
    ASSERT_EQ(r.Paso("open B"), "");
    // B was opened last, so choosing A makes a real change of the active child.
    ASSERT_EQ(r.Paso("pick A"), "");
    EXPECT_TRUE(r.Entrada("A")->isChecked());
    EXPECT_FALSE(r.Entrada("B")->isChecked());
    // The others are plain entries: a checkable one shows an empty box.
    EXPECT_FALSE(r.Entrada("B")->isCheckable());
    // Going back shows that the mark moves: A must lose both its check and its checkable state.
    ASSERT_EQ(r.Paso("pick B"), "");
    EXPECT_TRUE(r.Entrada("B")->isChecked());
    EXPECT_FALSE(r.Entrada("A")->isCheckable());
    EXPECT_FALSE(r.Entrada("A")->isChecked());
}

TEST(WindowList, AChildOutlivingItsFrameKeepsItsWidget)
{
    auto* frame = new TForm(Application);
    frame->FormStyle = fsMDIForm;
    Application->FormCreated(frame);
    frame->Show();
    auto* child = new TForm(Application);
    TForm* saved = child;
    // Owned by the application, placed in the frame: the frame goes first.
    child->FormStyle = fsMDIChild;
    child->DoCreate();
    auto* button = new TButton(child);
    // Qt deletes child widgets with their parent, and the child's widget sits inside this frame.
    // It has to be taken out first, or the form would be left with a dead pointer.
    delete frame;
    Application->ProcessMessages();
    EXPECT_NE(child->Widget(), nullptr);
    // Works on the button after the frame is gone, which would touch freed memory if its widget
    // had been deleted too.
    button->Caption = "Sigue";
    EXPECT_EQ(int(child->ControlCount()), 1);
    // The application owns the child, so the frame's end did not free it and the test does so
    // itself.
    delete saved;
}

} // namespace
