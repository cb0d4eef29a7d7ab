#pragma once

class QWheelEvent;
class QWidget;

namespace appkit {

// Hands a wheel event that reached a scroll area on to the scroll area around it, as if it
// had arrived there, so that a table inside a page scrolls the page. False when no scroll area
// encloses it.
bool passWheelToEnclosingScrollArea(QWidget* scrollArea, QWheelEvent* event);

} // namespace appkit
