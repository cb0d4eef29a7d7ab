#include "WheelForwarding.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QWheelEvent>

namespace appkit {

bool passWheelToEnclosingScrollArea(QWidget* scrollArea, QWheelEvent* event)
{
    if (!scrollArea || !event)
        return false;
    for (QWidget* above = scrollArea->parentWidget(); above; above = above->parentWidget()) {
        auto* enclosing = qobject_cast<QAbstractScrollArea*>(above);
        if (!enclosing || !enclosing->viewport()->isAncestorOf(scrollArea))
            continue;
        QWidget* viewport = enclosing->viewport();
        QWheelEvent passed(viewport->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
            event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source(), event->pointingDevice());
        QCoreApplication::sendEvent(viewport, &passed);
        return true;
    }
    return false;
}

} // namespace appkit
