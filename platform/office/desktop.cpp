#include "platform/office/desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace office {

bool ShowToUser(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace office
