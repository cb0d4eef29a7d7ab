#pragma once

#include <QEvent>
#include <QPointF>

#include <optional>

class QWidget;

namespace testsupport {

// Sends a left-button mouse event straight to the widget, at the point in its coordinates. The
// button is held during presses and moves and let go at a release, unless told otherwise.
void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& point, std::optional<Qt::MouseButtons> buttons = std::nullopt);

} // namespace testsupport
