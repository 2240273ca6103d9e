/*
 * Polishes a control's widget so its style is applied, then writes it as PNG whatever the path's
 * extension.
 */
#include "platform/vcl/grab.h"

#include <QPixmap>
#include <QWidget>

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/qt_glue.h"

bool GrabToPng(TControl* c, const std::string& path)
{
    if (!c || !c->Widget())
        return false;
    QWidget* w = c->Widget();
    w->ensurePolished();
    return w->grab().save(QPath(path), "PNG");
}
