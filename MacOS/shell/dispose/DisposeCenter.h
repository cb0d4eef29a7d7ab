#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace appkit {
class Layer;
}

// Ends what objects registered with the outside world, once per object: it runs the object's
// own dispose() (foundation::Disposable, or an invokable "dispose()"), removes it from the
// default notification center and tears down what it structurally holds: the subviews of a
// view, the view of a view controller, the window of a window controller, the content of a
// window, the sublayers of a layer. Of a view (or layer) tree only the outermost view leaves
// its superview. Main thread only.
class DisposeCenter : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    static DisposeCenter& sharedCenter();

    // Nothing for none, nothing for an object disposed before.
    void dispose(QObject* object);

    // Disposes what the variable holds and empties it; nothing when there is no variable.
    template <class T>
    void disposeRef(T** variable)
    {
        if (!variable)
            return;
        T* object = std::exchange(*variable, nullptr);
        dispose(object);
    }
    template <class T>
    void disposeRef(QPointer<T>* variable)
    {
        if (!variable)
            return;
        T* object = variable->data();
        variable->clear();
        dispose(object);
    }
    // A variable that owned the object (a unique or shared pointer): the object is disposed,
    // then let go.
    template <class Owning>
        requires requires(Owning owning) { owning.get(); owning.reset(); }
    void disposeRef(Owning* variable)
    {
        if (!variable || !*variable)
            return;
        Owning object = std::move(*variable);
        dispose(object.get());
    }

    // Disposes the object and deletes it at the next turn of the event loop, since its own code
    // may still be running, once the repaints already posted are done; nothing for none.
    void disposeLater(QObject* object);
    // Below the priority at which windows post their repaints.
    static constexpr int deletionPriority = Qt::LowEventPriority - 1;
    // The same for what the variable holds, which is emptied first.
    template <class T>
    void disposeLater(QPointer<T>* variable)
    {
        if (!variable)
            return;
        T* object = variable->data();
        variable->clear();
        disposeLater(object);
    }

    // The same for an object the variable owns, which lets go of it first.
    template <class T>
    void disposeLater(std::unique_ptr<T>* variable)
    {
        if (!variable)
            return;
        disposeLater(variable->release());
    }

    // Disposes each object of the list in order and then empties the list.
    template <class T>
    void disposeAll(QList<T*>& list)
    {
        disposeEach(list);
        list.clear();
    }
    // Disposes each object of the list in order; the list is left as it is.
    template <class T>
    void disposeEach(const QList<T*>& list)
    {
        const QList<T*> copy = list;
        for (T* object : copy)
            dispose(object);
    }

    // True when the object was disposed and is still alive.
    bool isDisposed(const QObject* object) const;

private:
    DisposeCenter();

    void runOwnDispose(QObject* object);
    void tearDown(QObject* object);
    void tearDownView(QWidget* view);
    void tearDownLayer(appkit::Layer* layer);

    QHash<const QObject*, QPointer<QObject>> m_disposedObjects;
    static bool s_removedViewFromSuperview;
    static bool s_removedLayerFromSuperlayer;
};
