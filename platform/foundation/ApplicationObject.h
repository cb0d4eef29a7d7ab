#pragma once

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

namespace foundation {

// The shared object of a class, made on first use from any thread. It lives on the
// application's thread and is deleted as the application ends, before the application's own
// services go.
template <class T>
T& applicationObject()
{
    static QMutex mutex;
    static QPointer<T> object;
    const QMutexLocker locker(&mutex);
    if (!object) {
        object = new T();
        if (const QCoreApplication* application = QCoreApplication::instance()) {
            object->moveToThread(application->thread());
            qAddPostRoutine([]() {
                const QMutexLocker cleanupLocker(&mutex);
                delete object.data();
            });
        }
    }
    return *object;
}

} // namespace foundation
