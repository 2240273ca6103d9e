#pragma once
// Private to the form library: conversions at the Qt boundary.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/graphics.h"

inline QString QStr(const AnsiString& s)
{
    std::u16string u = Cp1252ToUtf16(s.str());
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}
inline AnsiString AStr(const QString& s)
{
    return AnsiString(Utf16ToCp1252(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()))));
}
inline QString QPath(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
inline std::string PathStr(const QString& s) { return s.toUtf8().toStdString(); }

inline QColor QCol(TColor c)
{
    int v = ColorToRGB(c);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
inline TColor TCol(const QColor& q) { return RGB(q.red(), q.green(), q.blue()); }

class QWidget;
namespace vcl {
// A dialog about to open stands above the window it is opened from (for the
// window manager, transient for it), kept on top when that window is (unless
// told not to follow it: a form keeps the style it was given).
void OwnDialog(QWidget* dialog, bool followOnTop = true);
} // namespace vcl

// The face a font name maps to.
QString FontFamily(const AnsiString& name);
// A Qt font for the given font at dpi (size in points, pixel height by MulDiv).
QFont QtFont(const TFont& f, int dpi = 96);

inline QRect QRectOf(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Shift state of the keyboard modifiers and mouse buttons.
TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);
