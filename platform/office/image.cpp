#include "platform/office/image.h"

#include <QBuffer>
#include <QImage>
#include <QString>

#include "platform/office/office_error.h"
#include "platform/vcl/graphics.h"

namespace office {

PngPicture LoadAsPng(const std::string& path)
{
    // The form library's loader, which reads every bitmap header the logo check accepts.
    TBitmap picture;
    try {
        picture.LoadFromFile(path);
    } catch (const Exception&) {
        throw EOfficeValue("Cannot read the picture " + path);
    }
    const QImage& img = picture.Image();
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG"))
        throw EOfficeValue("Cannot convert the picture " + path);
    return {std::string(out.constData(), std::size_t(out.size())), img.width(), img.height()};
}

} // namespace office
