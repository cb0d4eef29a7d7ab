#pragma once

#include <QObject>
#include <QPointF>

#include <memory>
#include <optional>

namespace sys {

// What the user does with mouse and keyboard, as far as the collectors look at it: where the
// pointer is, how many keys were pressed since the process began to count, and how long no
// input came. The desktop's X server answers; without one (no display, or a Wayland session,
// which tells no program about input to others) there is no such object.
class InputActivity : public QObject {
    Q_OBJECT
public:
    // The process's object, made on first use; null when the desktop does not tell.
    static std::shared_ptr<InputActivity> shared();
    // Tests put a stand-in in place; none makes the next shared() look at the desktop again.
    static void replaceShared(std::shared_ptr<InputActivity> activity);

    // The pointer's position on the screen.
    virtual QPointF mouseLocation() = 0;
    // Key presses counted so far; the count wraps.
    virtual quint32 keyDownCount() = 0;
    // Milliseconds since the last input of any kind; nothing when unknown.
    virtual std::optional<quint64> idleMilliseconds() = 0;

protected:
    using QObject::QObject;
};

// The X server's answers, on a connection of its own: key presses counted from raw input
// events (XInput 2), or where the server lacks those, from the idle time dropping; the idle time
// from the screen-saver extension.
std::unique_ptr<InputActivity> openX11InputActivity(const QByteArray& displayName = {});

} // namespace sys
