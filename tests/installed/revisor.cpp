/*
 * Copies an installed suite to a temporary folder and finds windows that lack texts.
 * SuiteInstalada makes the copy a test runs from and removes it at the end of its scope. Revisor
 * observes ini reads for as long as it lives and keeps the language keys that came back empty or
 * missing. Its Revisar shows a form, has Huecos walk the widgets and menus, turns the tab pages,
 * grabs a picture and reports the gaps together with the keys. A Revisor must exist before a
 * window reads its texts, or that window's keys are not in the list.
 */
#include "tests/installed/revisor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grab.h"
#include "platform/vcl/menus.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace installedtest {

namespace {

// A lone "&" is an accelerator mark with no letter after it and draws nothing, so it counts as
// empty.
bool Vacio(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() || t == "&";
}

// Turns the compiler's type name into a readable one, "5TForm" into "TForm", and falls back to the
// raw name when that fails. The demangler allocates with malloc, hence std::free as the deleter.
std::string Clase(const void* objeto, const std::type_info& tipo)
{
    if (!objeto)
        return "?";
    int estado = 0;
    std::unique_ptr<char, void (*)(void*)> n(abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &estado), std::free);
    return estado == 0 && n ? n.get() : tipo.name();
}

// The control as a reader can find it on the form: its class, where it lies,
// and the group it sits in.
std::string Nombre(QWidget* w, QWidget* forma)
{
    std::string s;
    // A widget that belongs to a VCL control is named by the control's real class, since typeid
    // looks through the pointer; a plain Qt widget by its Qt class.
    if (TControl* c = TControl::FromWidget(w)) {
        s = Clase(c, typeid(*c));
        if (!c->Name.Get().IsEmpty())
            s += " " + ToUtf8(c->Name);
        // The gap may be in an inner widget of a control, so the inner class is added.
        if (c->Widget() != w)
            s += std::string(" (its ") + w->metaObject()->className() + ")";
    } else {
        s = w->metaObject()->className();
    }
    const QPoint p = w->mapTo(forma, QPoint(0, 0));
    s += " at " + std::to_string(p.x()) + "," + std::to_string(p.y()) + " (" + std::to_string(w->width()) + "x" +
         std::to_string(w->height()) + ")";
    // Climbs to the nearest titled group; untitled ones would not help a reader and are passed
    // over.
    for (QWidget* q = w->parentWidget(); q && q != forma; q = q->parentWidget())
        if (auto* g = qobject_cast<QGroupBox*>(q); g && !Vacio(g->title())) {
            s += " in \"" + g->title().toStdString() + "\"";
            break;
        }
    return s;
}

// Walks a Qt menu and its submenus. camino grows with each level and starts its steps with " > ",
// so an untitled entry under File reads "menu item > File > (empty)".
void Menu(const QList<QAction*>& acciones, const std::string& camino, std::vector<std::string>& huecos)
{
    for (QAction* a : acciones) {
        if (a->isSeparator() || !a->isVisible() || a->text().trimmed() == "-")
            continue;
        const std::string aqui = camino + " > " + (Vacio(a->text()) ? std::string("(empty)") : a->text().toStdString());
        if (Vacio(a->text()))
            huecos.push_back("menu item" + aqui);
        if (a->menu())
            Menu(a->menu()->actions(), aqui, huecos);
    }
}

// The same walk over the VCL items themselves, so a pop-up need not be open to be checked. An item
// without children ends the recursion.
void Menu_Emergente(TMenuItem* m, const std::string& camino, std::vector<std::string>& huecos)
{
    for (int i = 0; i < m->Count; ++i) {
        TMenuItem* item = m->Items(i);
        const AnsiString c = item->Caption;
        if (!item->Visible || c.Trim() == "-")
            continue;
        const std::string aqui = camino + " > " + (c.Trim().IsEmpty() ? std::string("(empty)") : ToUtf8(c));
        if (c.Trim().IsEmpty())
            huecos.push_back("menu item" + aqui);
        Menu_Emergente(item, aqui, huecos);
    }
}

bool Es_Idioma(const std::string& fichero)
{
    const std::string n = fs::path(fichero).filename().string();
    return n == "idioma.ini" || n.rfind("idiomaComun", 0) == 0;
}

std::string Mayusculas(std::string s)
{
    // The cast matters for accented bytes, which may be negative as char; toupper is undefined for
    // those.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Keys the programs read into their message tables but never show.
bool Sin_Uso(const std::string& seccion, const std::string& clave)
{
    // Excused in the MENSAJES section alone; a key of the same name elsewhere is still reported.
    static const std::set<std::string> mensajes = {"MSG0",  "MSG1",  "MSG12", "MSG13",
                                                   "MSG15", "MSG16", "MSG17", "MSG18"};
    return Mayusculas(seccion) == "MENSAJES" && mensajes.count(Mayusculas(clave));
}

} // namespace

// The environment variable wins over the path set at build time.
fs::path SuiteInstalada::Instalada()
{
    const char* p = std::getenv("KVR_INSTALLED_SUITE");
    return p ? fs::path(p) : fs::path(KVR_INSTALLED_SUITE);
}

SuiteInstalada::SuiteInstalada()
{
    // mkdtemp writes the final name into this array, so it cannot be a string constant.
    char plantilla[] = "/tmp/kvr-installed-XXXXXX";
    if (!mkdtemp(plantilla))
        throw std::runtime_error("cannot make a temporary folder");
    // One level below the temporary folder, which leaves room for "run" beside the suite.
    raiz_ = fs::path(plantilla) / "suite";
    if (!fs::exists(Instalada() / "Comun" / "idiomaComun.ini"))
        throw std::runtime_error("no installed suite in " + Instalada().string());
    // The files as installed; the programs themselves (large, never written) by a link.
    fs::create_directories(raiz_);
    // A folder is visited before its contents, so the target folder exists by the time its files
    // are copied.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Instalada())) {
        const fs::path destino = raiz_ / fs::relative(e.path(), Instalada());
        if (e.is_directory())
            fs::create_directories(destino);
        else if ((e.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
            fs::create_symlink(e.path(), destino);
        else
            fs::copy_file(e.path(), destino);
    }
    // Window titles and port locks of this test stay its own.
    fs::create_directories(raiz_.parent_path() / "run");
    // The XDG rules ask for a runtime folder that its owner alone can use.
    fs::permissions(raiz_.parent_path() / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (raiz_.parent_path() / "run").c_str(), 1);
}

SuiteInstalada::~SuiteInstalada()
{
    // The error code keeps a failed removal from throwing out of the destructor. remove_all
    // deletes the links themselves and does not follow them, so the installed programs stay.
    std::error_code ec;
    fs::remove_all(raiz_.parent_path(), ec);
}

Revisor::Revisor(std::string programa) : programa_(std::move(programa))
{
    // The previous observer is kept and put back by the destructor, so nested Revisors must end in
    // reverse order. The lambda holds this, which is why the class cannot be copied.
    anterior_ = SetIniReadObserver([this](const std::string& fichero, const AnsiString& seccion, const AnsiString& clave,
                                          bool hallada, const AnsiString& valor) {
        // A value of blanks counts as empty. The set is ordered by the text, so a key read many
        // times with the same outcome is kept once.
        if (Es_Idioma(fichero) && (!hallada || valor.Trim().IsEmpty()) && !Sin_Uso(seccion.str(), clave.str()))
            vacias_.insert({Mayusculas(seccion.str()), fs::path(fichero).filename().string() + " [" + ToUtf8(seccion) +
                                                           "] " + ToUtf8(clave) + (hallada ? " (empty)" : " (missing)")});
    });
}

Revisor::~Revisor()
{
    SetIniReadObserver(std::move(anterior_));
}

std::vector<std::string> Revisor::Claves_Vacias() const
{
    std::vector<std::string> v;
    for (const Vacia& k : vacias_)
        v.push_back(k.texto);
    return v;
}

// Checks the form in its present state: widgets on a tab page behind the front one are not visible
// to it and are left out, so Revisar calls this again for each page.
std::vector<std::string> Revisor::Huecos(TForm* forma) const
{
    std::vector<std::string> huecos;
    QWidget* f = forma->Widget();
    // A window without a border has no title bar to show a caption.
    if (Vacio(f->windowTitle()) && forma->BorderStyle != bsNone)
        huecos.push_back("the title bar");
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(f))
            continue;
        // The status bar shows hints as the mouse moves: empty at rest.
        if (dynamic_cast<TStatusBar*>(TControl::FromWidget(w)))
            continue;
        // The order of this chain matters: a QToolButton is also a QAbstractButton, so its empty
        // branch has to come first to exempt it.
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (Vacio(l->text()) && l->pixmap().isNull() && !l->movie())
                huecos.push_back(Nombre(w, f));
        } else if (qobject_cast<QToolButton*>(w)) {
            // Tool buttons show pictures; their texts are hints.
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A bare box, too small for a text, has its text in a label beside it.
            const bool soloCaja = b->isCheckable() && b->width() <= 16;
            // An icon stands in for a text. A checkable box 16 pixels wide may be bare; at 17 it
            // must have a text.
            if (Vacio(b->text()) && b->icon().isNull() && !soloCaja)
                huecos.push_back(Nombre(w, f));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // A radio group always has a title; a plain group only when it has one designed.
            if (Vacio(g->title()) && !g->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly).isEmpty())
                huecos.push_back(Nombre(w, f));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                if (Vacio(c->itemText(i)))
                    huecos.push_back(Nombre(w, f) + " item " + std::to_string(i));
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i) && Vacio(t->tabText(i)))
                    huecos.push_back(Nombre(w, f) + " tab " + std::to_string(i));
        } else if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
            // A column a few pixels wide holds data out of sight, by design.
            auto* lista = dynamic_cast<TListView*>(TControl::FromWidget(w));
            // The width set on the VCL column is preferred; the header's own is used when there is
            // no such column. A column of 4 pixels needs no title, one of 5 does.
            auto ancho = [&](int i) {
                return lista && i < lista->Columns->Count ? int(lista->Columns->Items(i)->Width) : tw->header()->sectionSize(i);
            };
            if (!tw->isHeaderHidden())
                for (int i = 0; i < tw->columnCount(); ++i)
                    if (!tw->isColumnHidden(i) && ancho(i) > 4 && Vacio(tw->headerItem()->text(i)))
                        huecos.push_back(Nombre(w, f) + " column " + std::to_string(i));
        }
    }
    for (QMenuBar* m : f->findChildren<QMenuBar*>())
        if (m->isVisibleTo(f))
            Menu(m->actions(), "", huecos);
    // Pop-up menus of the form, as a right click shows them now.
    for (int i = 0; i < forma->ComponentCount(); ++i)
        if (auto* p = dynamic_cast<TPopupMenu*>(forma->Components(i)))
            Menu_Emergente(p->Items, " pop-up", huecos);
    return huecos;
}

void Revisor::Revisar(TForm* forma, const std::string& nombre, const std::vector<std::string>& secciones)
{
    // Leaves just this function, so the calling test goes on; a null form is not counted as looked
    // at.
    ASSERT_NE(forma, nullptr) << nombre;
    ++revisadas_;
    const bool oculta = !forma->Visible;
    if (oculta)
        forma->Show();
    Application->ProcessMessages();
    const std::string titulo = ToUtf8(forma->Caption);
    std::vector<std::string> huecos = Huecos(forma);
    // Every page of every page control, each turned to once, its handlers asleep.
    for (QTabWidget* tabs : forma->Widget()->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(forma->Widget()))
            continue;
        const int antes = tabs->currentIndex();
        // With its signals blocked the page still changes, but handlers tied to the tab control do
        // not run. The block lasts until the first page is back.
        const QSignalBlocker quieto(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == antes || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            // Gaps outside the pages turn up on each turn, so those already listed are dropped; a
            // new one is marked with its page.
            for (const std::string& h : Huecos(forma))
                if (std::find(huecos.begin(), huecos.end(), h) == huecos.end())
                    huecos.push_back(h + " (page \"" + tabs->tabText(i).toStdString() + "\")");
        }
        tabs->setCurrentIndex(antes);
    }
    // Grabbed before the early return below, so a form that passes leaves a picture too.
    EXPECT_TRUE(GrabToPng(forma, (kvrtest::OutputDir("installed") / (programa_ + "_" + nombre + ".png")).string()));
    if (oculta)
        forma->Hide();
    if (huecos.empty())
        return;
    std::string msg = programa_ + ", form " + nombre + " \"" + titulo + "\": no text shown by";
    for (const std::string& h : huecos)
        msg += "\n  " + h;
    msg += "\n language keys read empty or missing:";
    int n = 0;
    // With no sections given, all keys gathered so far are listed, including those of earlier
    // windows.
    for (const Vacia& k : vacias_) {
        bool suya = secciones.empty();
        for (const std::string& s : secciones)
            suya = suya || Mayusculas(s) == k.seccion;
        if (suya) {
            msg += "\n  " + k.texto;
            ++n;
        }
    }
    if (n == 0)
        msg += " none (the text is the program's own)";
    ADD_FAILURE() << msg;
}

} // namespace installedtest
