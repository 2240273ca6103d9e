/*
 * Sends key and mouse events straight to a widget with sendEvent, so each is handled before the
 * helper returns and no real input device is needed. Type is built on Key, and Click on Mouse,
 * each sending a press followed by its release. Wait runs a local event loop so that timers and
 * queued events can proceed.
 */
#pragma once
// Acting as the user on real widgets, headless.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <string>

namespace guitest {

inline void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void Key(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

inline void Type(QWidget* w, const std::string& ascii)
{
    for (char c : ascii) {
        // Qt names letter keys by their capitals, so 'c' becomes Key_A + 2; capitals and other
        // ASCII characters already equal their key code.
        int key = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : (c >= '0' && c <= '9') ? Qt::Key_0 + (c - '0') : int(c);
        Key(w, key, QString(QChar(c)));
    }
}

inline void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt reports the buttons held after the event, so a release must not list the button just let
    // go.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), b, held, mods);
    QApplication::sendEvent(w, &e);
}

inline void Click(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Mouse(w, QEvent::MouseButtonPress, b, p, mods);
    Mouse(w, QEvent::MouseButtonRelease, b, p, mods);
}

} // namespace guitest
