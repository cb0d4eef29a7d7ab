#pragma once

#include "platform/appkit/ViewController.h"

#include <QVariant>

#include <memory>

// What the delegate of a ListView may decide. A delegate is a QObject that also derives from
// this class; the list holds it weakly.
class ListViewDelegate {
public:
    virtual ~ListViewDelegate();

    // A new controller for the object, or none to let the list make one of its own class.
    virtual std::unique_ptr<appkit::ViewController> newViewControllerForRepresentedObject(const QVariant& object);
    // While the list holds its controllers for reuse (ListView::holdViewControllersForReuse),
    // a controller whose object went lets go of it here to be offered another: false when it
    // cannot be reused, and it goes as usual.
    virtual bool releaseViewControllerForReuse(appkit::ViewController& controller);
    // Whether a controller released above now shows the object, as a new one would.
    virtual bool reuseViewControllerForRepresentedObject(appkit::ViewController& controller, const QVariant& object);
    // Asked once when the list starts; no reordering here.
    virtual bool allowReordering();
    // After a drop that moved an item: reorder the objects of the array controller so that the
    // item at `from` ends at `to`. The list rebuilds when the arranged objects change.
    virtual void reorderViewFromIndex(qint64 from, qint64 to);
};
