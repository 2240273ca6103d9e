#include "platform/office/image.h"

#include <QBuffer>
#include <QImage>
#include <QString>

#include "platform/office/office_error.h"

namespace office {

PngPicture LoadAsPng(const std::string& path)
{
    QImage img(QString::fromStdString(path));
    if (img.isNull())
        throw EOfficeValue("Cannot read the picture " + path);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG"))
        throw EOfficeValue("Cannot convert the picture " + path);
    return {std::string(out.constData(), std::size_t(out.size())), img.width(), img.height()};
}

} // namespace office
