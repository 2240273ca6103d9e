/*
 * Starts Xvfb and then openbox as child processes, points the environment at the new display and
 * answers questions about windows over an X connection of its own. The order in Start matters: the
 * display number comes first, then the environment, the connection and last the window manager,
 * whose readiness is read from the root window. This happens during static initialization, and a
 * start that fails leaves its reason in problem_. Without a connection the queries give empty
 * results, and WorkArea gives the configured screen size.
 */
#include "tests/wm/xsesion.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wmtest {

namespace {

Display* Dpy(void* d) { return static_cast<Display*>(d); }

std::string OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // An empty entry stands for the current directory. The `<=` keeps a trailing one: "/usr/bin:"
    // is searched as /usr/bin and then ".".
    while (start <= p.size()) {
        std::size_t end = p.find(':', start);
        const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string full = (dir.empty() ? "." : dir) + "/" + name;
        if (access(full.c_str(), X_OK) == 0)
            return full;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "";
}

// gtest_discover_tests only lists the tests: no display for that.
bool OnlyListing()
{
    // The arguments are separated by NUL bytes. Building the string from iterators keeps what
    // follows the first of them, so the search covers the whole command line.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string cmd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return cmd.find("--gtest_list_tests") != std::string::npos;
}

// The child inherits what is not close-on-exec (Xvfb's -displayfd pipe), and
// dies with this program, even one that aborts before stopping it.
int Spawn(const std::string& program, const std::vector<std::string>& args)
{
    // These pointers borrow from `program` and `args`, and the list is complete before the fork,
    // so the child allocates nothing before execv.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal would ever come. The
        // changed parent pid gives that away, and the child leaves by itself.
        if (getppid() != parent)
            _exit(127);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and static destructors
        // copied from the parent. The parent still gets a valid pid, so the failure shows up
        // later, in Start's waits.
        _exit(127);
    }
    return pid > 0 ? int(pid) : 0;
}

void Finish(int& pid)
{
    if (pid <= 0)
        return;
    // Allows about two seconds (200 waits of 10 ms) for a clean end before SIGKILL. Waiting for
    // the child also reaps it, and the zeroed pid makes a second call do nothing.
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

template <class Cond>
bool Within(int ms, Cond cond)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (cond())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last try, for a condition that came true during the final sleep.
    return cond();
}

std::vector<long> Cardinals(Display* d, Window w, const char* name, Atom type)
{
    std::vector<long> out;
    Atom actual;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // Xlib hands over format 32 data as an array of long, even where long has 64 bits, hence the
    // cast. A missing property or one of another type gives an empty result, and 4096 such items
    // are the most it reads.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &n, &after,
                           &data) == Success && data && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + n);
    if (data)
        XFree(data);
    return out;
}

} // namespace

std::string Describe(const Rect& r)
{
    // A rectangle 800 wide and 600 high at 10,20 reads "800x600+10+20".
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

XSesion& Sesion()
{
    // Built on the first call, so static initializers in other source files can use it whatever
    // their order.
    static XSesion s;
    return s;
}

// Up before main makes the Qt application, so that it opens on this display.
static const bool arrancada = (Sesion(), true);

XSesion::XSesion()
{
    // sscanf leaves alone what it cannot read: "1280" changes the width and keeps the height at
    // 768. The size must be settled before Start, which passes it to Xvfb.
    if (const char* s = std::getenv("KVR_WM_SCREEN"))
        std::sscanf(s, "%dx%d", &width_, &height_);
    if (!OnlyListing())
        running_ = Start();
}

XSesion::~XSesion() { Stop(); }

bool XSesion::Start()
{
    const std::string xvfb = OnPath("Xvfb"), openbox = OnPath("openbox");
    if (xvfb.empty() || openbox.empty()) {
        problem_ = std::string(xvfb.empty() ? "Xvfb" : "openbox") + " is not installed";
        return false;
    }
    // Xvfb picks a free display number itself and writes it to the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        problem_ = "no pipe";
        return false;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = Spawn(xvfb, {"-displayfd", std::to_string(fds[1]), "-screen", "0",
                         std::to_string(width_) + "x" + std::to_string(height_) + "x24", "-nolisten", "tcp"});
    // With this copy closed, Xvfb holds the write end. If it exits early, read returns 0 and the
    // wait ends at once instead of after 20 seconds.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The number may arrive in pieces, and only the newline shows that it is complete: "9"
    // followed by "9\n" is display :99.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, std::size_t(n));
        }
    }
    close(fds[0]);
    if (!xvfb_ || number.find('\n') == std::string::npos) {
        problem_ = "Xvfb did not start";
        Stop();
        return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    // Set before openbox is spawned and before Qt starts, since both take the display from the
    // environment.
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus to be started on this display for Qt (and left behind).
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    dpy_ = XOpenDisplay(display_.c_str());
    if (!dpy_) {
        problem_ = "cannot open display " + display_;
        Stop();
        return false;
    }
    // openbox without the user's own settings or session.
    config_ = (std::filesystem::temp_directory_path() / ("kvr-wm-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    wm_ = Spawn(openbox, {"--sm-disable"});
    Display* d = Dpy(dpy_);
    // A window manager following EWMH sets this property on the root window once it is in charge.
    // Windows shown earlier could appear with nobody to frame them.
    const bool up = Within(10000, [&] {
        return !Cardinals(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
    });
    // openbox received its copy of the environment at the fork, so the test program need not keep
    // this setting.
    unsetenv("XDG_CONFIG_HOME");
    if (!wm_ || !up) {
        problem_ = "openbox did not start";
        Stop();
        return false;
    }
    return true;
}

void XSesion::Stop()
{
    // The connection goes first, while the server still runs: Xlib treats a lost server as fatal
    // and ends the program. Each step checks its own member, so this also cleans up after a
    // partial start and may run twice.
    if (dpy_) {
        XCloseDisplay(Dpy(dpy_));
        dpy_ = nullptr;
    }
    Finish(wm_);
    Finish(xvfb_);
    if (!config_.empty()) {
        // The error code overload does not throw on a file system error, which matters because the
        // destructor comes through here.
        std::error_code ec;
        std::filesystem::remove_all(config_, ec);
        config_.clear();
    }
    running_ = false;
}

std::optional<Rect> XSesion::Client(unsigned long window) const
{
    if (!dpy_)
        return std::nullopt;
    Display* d = Dpy(dpy_);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window, &a))
        return std::nullopt;
    int x = 0, y = 0;
    Window child;
    // The attributes give a position relative to the parent, which may be the window manager's
    // frame, so the origin is translated to the root window.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return Rect{x, y, a.width, a.height};
}

std::optional<Rect> XSesion::Frame(unsigned long window) const
{
    std::optional<Rect> c = Client(window);
    if (!c)
        return std::nullopt;
    const std::vector<long> e = Cardinals(Dpy(dpy_), window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (e.size() != 4)
        return std::nullopt;
    // The extents come as left, right, top, bottom. With 3, 3, 23, 3, an 800x600 client at 100,100
    // has an 806x626 frame at 97,77.
    return Rect{c->x - int(e[0]), c->y - int(e[2]), c->w + int(e[0] + e[1]), c->h + int(e[2] + e[3])};
}

std::vector<unsigned long> XSesion::WindowList(const char* property) const
{
    std::vector<unsigned long> out;
    if (!dpy_)
        return out;
    Display* d = Dpy(dpy_);
    for (long w : Cardinals(d, DefaultRootWindow(d), property, XA_WINDOW))
        out.push_back(static_cast<unsigned long>(w));
    return out;
}

bool XSesion::Managed(unsigned long window) const
{
    if (!dpy_)
        return false;
    XWindowAttributes a;
    // IsViewable requires the window's ancestors to be mapped too, so a window inside an unmapped
    // frame does not count.
    if (!XGetWindowAttributes(Dpy(dpy_), window, &a) || a.map_state != IsViewable)
        return false;
    return StackIndex(window) >= 0 && Frame(window).has_value();
}

unsigned long XSesion::TransientFor(unsigned long window) const
{
    Window owner = 0;
    if (!dpy_ || !XGetTransientForHint(Dpy(dpy_), window, &owner))
        return 0;
    return owner;
}

int XSesion::StackIndex(unsigned long window) const
{
    // EWMH orders this list from bottom to top, so a greater index means nearer the viewer.
    const std::vector<unsigned long> list = WindowList("_NET_CLIENT_LIST_STACKING");
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == window)
            return int(i);
    return -1;
}

unsigned long XSesion::Focus() const
{
    if (!dpy_)
        return 0;
    Window w = 0;
    int revert = 0;
    XGetInputFocus(Dpy(dpy_), &w, &revert);
    // PointerRoot means that focus follows the pointer and is no window id, so it is reported as
    // 0, like no focus.
    return w == PointerRoot ? 0 : w;
}

Rect XSesion::WorkArea() const
{
    if (dpy_) {
        Display* d = Dpy(dpy_);
        const std::vector<long> a = Cardinals(d, DefaultRootWindow(d), "_NET_WORKAREA", XA_CARDINAL);
        // The property has four numbers for each desktop. With two desktops there are eight, and
        // the first desktop's are used.
        if (a.size() >= 4)
            return Rect{int(a[0]), int(a[1]), int(a[2]), int(a[3])};
    }
    return Rect{0, 0, width_, height_};
}

} // namespace wmtest
