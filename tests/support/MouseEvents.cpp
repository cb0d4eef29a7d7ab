#include "MouseEvents.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& point, std::optional<Qt::MouseButtons> buttons)
{
    const Qt::MouseButtons held = buttons.value_or(type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace testsupport
