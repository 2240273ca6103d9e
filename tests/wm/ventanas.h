#pragma once
// Looking at the programs' windows as the window manager shows them: waiting
// (bounded) for a window to be framed and still, acting inside a modal loop,
// and the placement and stacking checks the window tests share.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/wm/xsesion.h"

class QWidget;
class QTimer;
class TForm;

namespace wmtest {

// Fails without the display and its window manager (and skips, outside CI).
class VentanasTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// Runs the event loop until `cond` holds, for at most `ms`.
bool Esperar(const std::function<bool()>& cond, int ms = 10000);

// The window's frame once the window manager shows it and it has stopped
// moving; nothing after `ms`.
std::optional<Rect> Asentada(QWidget* ventana, int ms = 10000);

// Waits for the main window to be maximised (or restored) by the window manager.
bool Estado_Principal(TForm* principal, bool maximizada);

// For a window that a modal loop is about to show: once `buscar` finds it shown
// and still, `actuar` runs with it, and the window is closed if still open. A
// window that never comes fails the test and whatever modal window is up is
// closed, so the test never hangs.
class AlAbrirse {
public:
    AlAbrirse(std::string que, std::function<QWidget*()> buscar, std::function<void(QWidget*)> actuar,
              int ms = 15000);
    ~AlAbrirse();
    AlAbrirse(const AlAbrirse&) = delete;
    AlAbrirse& operator=(const AlAbrirse&) = delete;
    bool Visto() const { return visto_; }

private:
    void Mirar();
    std::string que_;
    std::function<QWidget*()> buscar_;
    std::function<void(QWidget*)> actuar_;
    QTimer* timer_;
    QTimer* cierre_;
    std::optional<Rect> antes_;
    long long fin_;
    bool visto_ = false;
};

// The modal window on top (a form or a standard dialog).
QWidget* Modal_Arriba();

// Where the form says it opens: centred on the main form's frame as it stands,
// or on the screen's work area.
std::optional<Rect> Centro_Esperado(TForm* forma);

// The window's frame is centred on `sobre` (kept within the work area), give or
// take the difference between the frame we assume and the window manager's.
void Centrada(QWidget* ventana, const Rect& sobre, const std::string& que);

// Stands above `dueno` in the window manager's stacking order, and (when
// `transitoria`) is transient for it.
void Encima(QWidget* ventana, QWidget* dueno, const std::string& que, bool transitoria = true);

// Every MDI child of the frame, scrolled to its top-left and its bottom-right
// corner, lies within the area's viewport, and the viewport within the screen;
// the screen is grabbed as <que> with the area scrolled to its end.
void Alcanzables(TForm* marco, const std::string& que);

// The whole screen to <test-output>/wm/<nombre>_<W>x<H>.png.
void Captura(const std::string& nombre);

} // namespace wmtest
