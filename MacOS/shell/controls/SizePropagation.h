#pragma once

#include <QPointer>
#include <QWidget>

// What the self-sizing controls share: an option that only acts when it changes, and the
// passing on of a control's size change to the views around it. Each receiver remembers how
// much it already got, so it moves only by the part not yet passed on; measuring the same text
// again moves nothing.
namespace SizePropagation {

enum class Axis { Width, Height };

// Stores the value and answers true when it differs from the one held.
template <class T>
bool setOption(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// One receiver of the size change: on or off, and how much it already received.
struct Receiver {
    bool enabled = false;
    float applied = 0;
};

// Grows the view's frame (or the window's) along the axis by the part of the difference not
// yet applied, keeping its origin. A window is shown at its new size at once.
void passOn(QWidget* receiver, Axis axis, float difference, Receiver& state);

// The control's superview, its window and one more view, each passed the difference when on.
struct Receivers {
    Receiver superview;
    Receiver window;
    Receiver view;
    QPointer<QWidget> resizeView;

    void passOn(QWidget* control, Axis axis, float difference);
};

} // namespace SizePropagation
