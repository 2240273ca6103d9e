/*
 * Sends a modal dialog either to an installed handler or to the real one. RunDialog asks the
 * handler first; with none installed it runs the caller's function, or on Qt's offscreen platform
 * prints Describe's text and aborts. The handler is a single static object shared by the whole
 * process, without a lock.
 */
#include "platform/vcl/seam.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/cp1252.h"

namespace vcl {

namespace {
DialogHandler& Handler()
{
    static DialogHandler h;
    return h;
}

const char* KindName(DialogKind k)
{
    switch (k) {
    case DialogKind::Message: return "message box";
    case DialogKind::OpenFile: return "open dialog";
    case DialogKind::SaveFile: return "save dialog";
    case DialogKind::OpenPicture: return "picture dialog";
    case DialogKind::Print: return "print dialog";
    case DialogKind::Form: return "modal form";
    }
    return "dialog";
}
} // namespace

DialogHandler SetDialogHandler(DialogHandler h)
{
    DialogHandler old = std::move(Handler());
    Handler() = std::move(h);
    return old;
}

std::string Describe(const DialogRequest& r)
{
    std::string s = KindName(r.Kind);
    s += " \"" + ToUtf8(r.Caption) + "\"";
    if (!r.Text.IsEmpty())
        s += ": \"" + ToUtf8(r.Text) + "\"";
    if (!r.Filter.IsEmpty())
        s += " filter \"" + ToUtf8(r.Filter) + "\"";
    return s;
}

DialogAnswer RunDialog(const DialogRequest& r, const std::function<DialogAnswer()>& real)
{
    // Works on a copy, so a handler may call SetDialogHandler while it runs. If it declines, the
    // real dialog runs even on the offscreen platform.
    if (DialogHandler h = Handler()) {
        DialogAnswer a;
        if (h(r, a))
            return a;
        return real();
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Nobody can answer a dialog on a headless screen: say which one it was.
        std::fprintf(stderr, "unanswered %s\n", Describe(r).c_str());
        std::fflush(stderr);
        std::abort();
    }
    return real();
}

} // namespace vcl
