#pragma once

#include <QList>
#include <QMetaObject>

#include <functional>

class QObject;

// Changes of the screen configuration: a display attached or removed, or one that moved or
// changed its size.
namespace ScreenChanges {

// Calls the handler in the receiver's context at each change; the connections end the
// observation.
QList<QMetaObject::Connection> observe(QObject* receiver, std::function<void()> handler);

} // namespace ScreenChanges
