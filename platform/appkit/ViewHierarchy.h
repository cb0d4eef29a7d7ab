#pragma once

#include <QList>

class QWidget;

namespace appkit {

// The views placed inside a view, in stacking order (windows parented to it are not among them).
QList<QWidget*> subviews(const QWidget* view);

// The view's superview, or none for a window and for a view that is no window's content.
QWidget* superview(const QWidget* view);

// Takes the view out of its superview (or out of its window when it is the content view). The
// superview owned it; a view that no view controller owns has no owner left then, so it is
// deleted when control returns to the event loop. Holders keep it through a QPointer.
void removeFromSuperview(QWidget* view);

// What removeFromSuperview() does once the view is out: it leaves its parent, hidden, and is
// deleted later unless a view controller owns it.
void releaseDetachedView(QWidget* view);

} // namespace appkit
