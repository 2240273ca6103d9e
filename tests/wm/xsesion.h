#pragma once
// A virtual display with a window manager for the window tests: Xvfb on a free
// display number and openbox on it, started before the test program's Qt
// application (which then opens on it) and stopped when the program ends. The
// screen size comes from KVR_WM_SCREEN ("1366x768", the default).
//
// The queries ask the X server itself (what the window manager made of our
// windows), by the client window id Qt gives (QWidget::winId()).
#include <optional>
#include <string>
#include <vector>

namespace wmtest {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Contains(const Rect& r) const { return r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom(); }
    bool operator==(const Rect&) const = default;
};
std::string Describe(const Rect& r);

class XSesion {
public:
    // Whether Xvfb and openbox run; else why not.
    bool Running() const { return running_; }
    const std::string& Problem() const { return problem_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& DisplayName() const { return display_; }

    // The window's client area and its frame (client plus the frame's extents),
    // in screen coordinates; nothing while the window manager has not framed it.
    std::optional<Rect> Client(unsigned long window) const;
    std::optional<Rect> Frame(unsigned long window) const;
    // Mapped, framed and listed by the window manager.
    bool Managed(unsigned long window) const;
    // The window it is transient for (0: none).
    unsigned long TransientFor(unsigned long window) const;
    // Where it stands in the window manager's stacking order (0 the lowest; -1 unlisted).
    int StackIndex(unsigned long window) const;
    // The window holding the keyboard focus, as the X server has it (0: none).
    unsigned long Focus() const;
    // The screen less what panels take (_NET_WORKAREA), else the whole screen.
    Rect WorkArea() const;

    XSesion();
    ~XSesion();
    XSesion(const XSesion&) = delete;
    XSesion& operator=(const XSesion&) = delete;

private:
    bool Start();
    void Stop();
    std::vector<unsigned long> WindowList(const char* property) const;
    bool running_ = false;
    std::string problem_, display_, config_;
    int width_ = 1366, height_ = 768;
    int xvfb_ = 0, wm_ = 0;
    void* dpy_ = nullptr;
};

// The session of this test program.
XSesion& Sesion();

} // namespace wmtest
