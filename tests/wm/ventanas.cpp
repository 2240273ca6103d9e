/*
 * Polls the X session while Qt's event loop keeps running, so that tests act on a window only once
 * the window manager has framed it and its frame has stopped changing. Esperar is the base of the
 * waits made from straight-line code, and AlAbrirse makes the same stillness check from a timer,
 * because a modal loop has control by then. The placement checks compare geometry read through
 * Sesion() with the work area or another window. They report through gtest assertions and return
 * nothing, so a caller carries on after a failed one.
 */
#include "tests/wm/ventanas.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>

#include "platform/vcl/forms.h"
#include "tests/support/test_support.h"

namespace wmtest {

namespace {

// Milliseconds on the steady clock, so a change of the system time neither shortens nor stretches
// a deadline.
long long Ahora()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Our frame estimate (a 3 px border and a 23 px caption) against openbox's own.
constexpr int kTolerancia = 10;

} // namespace

void VentanasTest::SetUp()
{
    KVR_NEEDS_TOOL(Sesion().Running(), "Xvfb with openbox (" + Sesion().Problem() + ")");
    vcl::LoadTranslations();   // as the programs' start-up does
}

bool Esperar(const std::function<bool()>& cond, int ms)
{
    // The condition is tested before the clock, so even an `ms` of 0 gives it one try. The limit
    // is looked at only between passes: a slow condition or event handler can overrun it.
    const long long fin = Ahora() + ms;
    while (!cond()) {
        if (Ahora() > fin)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

std::optional<Rect> Asentada(QWidget* ventana, int ms)
{
    std::optional<Rect> antes, ahora;
    const unsigned long id = ventana->winId();
    const bool quieta = Esperar([&] {
        // Still means two samples running that agree: frames A, B, B settle on the third. `ahora`
        // must hold a value, or two samples of an unframed window would compare equal and pass.
        antes = ahora;
        ahora = Sesion().Managed(id) ? Sesion().Frame(id) : std::nullopt;
        return ahora && antes == ahora;
    }, ms);
    return quieta ? ahora : std::nullopt;
}

bool Estado_Principal(TForm* principal, bool maximizada)
{
    const Rect area = Sesion().WorkArea();
    return Esperar([&] {
        std::optional<Rect> f = Sesion().Frame(principal->Widget()->winId());
        if (!f || !Sesion().Managed(principal->Widget()->winId()))
            return false;
        // Two pixels of slack: on a work area 1366 wide, a frame of 1364 or more counts as
        // maximised in width and 1363 or less as restored. Asentada then waits again with its own
        // limit, so that the caller does not measure a window halfway through the change.
        return maximizada ? f->w >= area.w - 2 && f->h >= area.h - 2 : f->w < area.w - 2;
    }) && Asentada(principal->Widget()).has_value();
}

AlAbrirse::AlAbrirse(std::string que, std::function<QWidget*()> buscar, std::function<void(QWidget*)> actuar, int ms)
    : que_(std::move(que)), buscar_(std::move(buscar)), actuar_(std::move(actuar)), timer_(new QTimer),
      cierre_(new QTimer), fin_(Ahora() + ms)
{
    cierre_->setSingleShot(true);
    timer_->setInterval(20);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Mirar(); });
    // The deadline already runs from construction, but ticks arrive only while an event loop does.
    // Build this object before the call that enters the modal loop.
    timer_->start();
}

AlAbrirse::~AlAbrirse()
{
    // Deleting the timers also cancels a close still pending, so `ventana` is left as it is if
    // this object goes within those 50 ms.
    delete timer_;
    delete cierre_;
    if (!visto_)
        ADD_FAILURE() << que_ << " never opened";
}

void AlAbrirse::Mirar()
{
    if (Ahora() > fin_) {
        timer_->stop();
        ADD_FAILURE() << que_ << " did not open in time (or the window manager never showed it)";
        visto_ = true;   // said once
        if (QWidget* m = Modal_Arriba())
            m->close();
        return;
    }
    QWidget* w = buscar_();
    if (!w || !w->isVisible())
        return;
    // An unmanaged tick empties antes_, so the window needs two fresh equal samples afterwards.
    const unsigned long id = w->winId();
    std::optional<Rect> ahora = Sesion().Managed(id) ? Sesion().Frame(id) : std::nullopt;
    const bool quieta = ahora && ahora == antes_;
    antes_ = ahora;
    if (!quieta)
        return;
    // Both are set before actuar_ runs: it may enter an event loop of its own, where another tick
    // would come back into Mirar and act twice.
    timer_->stop();
    visto_ = true;
    actuar_(w);
    // Closed once the loop has seen what `actuar` did (a modal result, say);
    // not when this watch is over, the window then perhaps shown anew.
    QPointer<QWidget> ventana = w;
    cierre_->callOnTimeout([ventana] {
        if (ventana && ventana->isVisible())
            ventana->close();
    });
    cierre_->start(50);
}

QWidget* Modal_Arriba() { return QApplication::activeModalWidget(); }

std::optional<Rect> Centro_Esperado(TForm* forma)
{
    // An owner-centred form is also measured against the main form. With that one hidden, or being
    // the form itself, the work area takes over. Other positions give nothing, meaning there is no
    // centre to check.
    const TPosition p = forma->Position;
    TForm* principal = Application->MainForm;
    if ((p == poMainFormCenter || p == poOwnerFormCenter) && principal && principal != forma &&
        principal->Widget()->isVisible())
        return Sesion().Frame(principal->Widget()->winId());
    if (p == poMainFormCenter || p == poOwnerFormCenter || p == poScreenCenter || p == poDesktopCenter)
        return Sesion().WorkArea();
    return std::nullopt;
}

void Centrada(QWidget* ventana, const Rect& sobre, const std::string& que)
{
    std::optional<Rect> f = Sesion().Frame(ventana->winId());
    ASSERT_TRUE(f.has_value()) << que << ": not framed by the window manager";
    const Rect area = Sesion().WorkArea();
    // On a 1366x768 area at 0,0, a 600x400 frame centred on a 400x300 one at 1000,500 would start
    // at 900,450, and is held back to 766,368. The outer max wins when the frame is larger than
    // the area, which pins it to the left and top edges.
    const int x = std::max(area.x, std::min(sobre.CentreX() - f->w / 2, area.Right() - f->w));
    const int y = std::max(area.y, std::min(sobre.CentreY() - f->h / 2, area.Bottom() - f->h));
    EXPECT_NEAR(f->x, x, kTolerancia) << que << " at " << Describe(*f) << ", centred on " << Describe(sobre);
    EXPECT_NEAR(f->y, y, kTolerancia) << que << " at " << Describe(*f) << ", centred on " << Describe(sobre);
}

void Encima(QWidget* ventana, QWidget* dueno, const std::string& que, bool transitoria)
{
    // A window missing from the stacking list has index -1, so an unlisted `ventana` fails here
    // whatever its owner's place.
    const unsigned long v = ventana->winId(), d = dueno->window()->winId();
    EXPECT_GT(Sesion().StackIndex(v), Sesion().StackIndex(d)) << que << " stands under its owner";
    if (transitoria) {
        EXPECT_EQ(Sesion().TransientFor(v), d) << que << " is not transient for the window that opened it";
    }
}

void Alcanzables(TForm* marco, const std::string& que)
{
    auto* area = static_cast<QMdiArea*>(marco->MdiArea());
    ASSERT_NE(area, nullptr);
    QWidget* vista = area->viewport();
    ASSERT_FALSE(area->subWindowList().isEmpty()) << que << ": no child to look at";
    const std::optional<Rect> cliente = Sesion().Client(marco->Widget()->winId());
    ASSERT_TRUE(cliente.has_value());
    // The viewport's offset inside the frame widget, added to that widget's client origin on the
    // screen, gives the viewport in screen coordinates.
    const QPoint o = vista->mapTo(marco->Widget(), QPoint(0, 0));
    const Rect enPantalla{cliente->x + o.x(), cliente->y + o.y(), vista->width(), vista->height()};
    EXPECT_TRUE(Sesion().WorkArea().Contains(enPantalla))
        << que << ": the MDI area at " << Describe(enPantalla) << " is partly off the screen";
    int n = 0;
    for (QMdiSubWindow* s : area->subWindowList()) {
        const std::string hija = que + " child " + std::to_string(++n);
        // The start comes before the end, so the bars are left at their maximum for the grab
        // below. Opposite corners are checked at different scroll positions, which lets a child
        // larger than the viewport pass if scrolling reaches both.
        for (bool fin : {false, true}) {
            for (QScrollBar* b : {area->horizontalScrollBar(), area->verticalScrollBar()})
                b->setValue(fin ? b->maximum() : b->minimum());
            QCoreApplication::processEvents();
            const QRect g = s->geometry();
            if (fin) {
                // QRect::right() is left + width - 1: a child 300 wide at 500 ends at 799, the
                // last column of a viewport 800 wide.
                EXPECT_LE(g.right(), vista->width() - 1) << hija << ": its right edge is out of reach";
                EXPECT_LE(g.bottom(), vista->height() - 1) << hija << ": its bottom is out of reach";
            } else {
                EXPECT_GE(g.left(), 0) << hija << ": its left edge is out of reach";
                EXPECT_GE(g.top(), 0) << hija << ": its title bar is out of reach";
            }
        }
    }
    Captura(que);
}

void Captura(const std::string& nombre)
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The screen size is part of the name, so runs with different sizes keep separate pictures.
    const std::string fichero = (kvrtest::OutputDir("wm") / (nombre + "_" + std::to_string(Sesion().Width()) + "x" +
                                                              std::to_string(Sesion().Height()) + ".png"))
                                    .string();
    EXPECT_TRUE(s->grabWindow(0).save(QString::fromStdString(fichero))) << fichero;
}

} // namespace wmtest
