#pragma once

#include <Qt>

class QMimeData;

namespace appkit {

// Whoever decides what a drop on a view does: whether the dragged contents are taken (a copy,
// or nothing) and what happens when they are dropped.
class DraggingDestination {
public:
    virtual ~DraggingDestination() = default;
    // Asked when a drag enters the view and while it moves over it.
    virtual Qt::DropAction draggingEntered(const QMimeData& contents) = 0;
    virtual Qt::DropAction draggingUpdated(const QMimeData& contents) { return draggingEntered(contents); }
    // False when the drop failed.
    virtual bool performDragOperation(const QMimeData& contents) = 0;
};

} // namespace appkit
