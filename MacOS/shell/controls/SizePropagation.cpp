#include "SizePropagation.h"

#include "platform/appkit/FrameWatcher.h"

#include <cmath>

namespace SizePropagation {

void passOn(QWidget* receiver, Axis axis, float difference, Receiver& state)
{
    if (!state.enabled || !receiver || state.applied == difference)
        return;
    const float step = difference - state.applied;
    if (step == 0)
        return;
    state.applied += step;
    QSize size = receiver->geometry().size();
    const int whole = int(std::lround(step));
    if (axis == Axis::Width)
        size.setWidth(std::max(0, size.width() + whole));
    else
        size.setHeight(std::max(0, size.height() + whole));
    appkit::setFrameSize(receiver, size);
    if (receiver->isWindow() && receiver->isVisible())
        receiver->repaint();
}

void Receivers::passOn(QWidget* control, Axis axis, float difference)
{
    QWidget* super = control->isWindow() ? nullptr : control->parentWidget();
    QWidget* window = control->isWindow() ? nullptr : control->window();
    if (window == control || window == super)
        window = nullptr;
    SizePropagation::passOn(super, axis, difference, superview);
    SizePropagation::passOn(window, axis, difference, this->window);
    SizePropagation::passOn(resizeView, axis, difference, view);
}

} // namespace SizePropagation
