#include "KeyboardModifiers.h"

#include <QByteArray>
#include <QGuiApplication>

namespace sys::KeyboardModifiers {

Qt::KeyboardModifiers parse(const QByteArray& text)
{
    Qt::KeyboardModifiers modifiers;
    const QList<QByteArray> names = text.toLower().split(',');
    for (const QByteArray& name : names) {
        const QByteArray word = name.trimmed();
        if (word == "alt" || word == "option")
            modifiers |= Qt::AltModifier;
        else if (word == "shift")
            modifiers |= Qt::ShiftModifier;
        else if (word == "control" || word == "ctrl")
            modifiers |= Qt::ControlModifier;
        else if (word == "meta")
            modifiers |= Qt::MetaModifier;
    }
    return modifiers;
}

Qt::KeyboardModifiers current()
{
    if (qEnvironmentVariableIsSet(overrideVariable))
        return parse(qgetenv(overrideVariable));
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Qt::NoModifier;
    return QGuiApplication::queryKeyboardModifiers();
}

bool optionKeyHeld()
{
    return current().testFlag(Qt::AltModifier);
}

bool shiftKeyHeld()
{
    return current().testFlag(Qt::ShiftModifier);
}

} // namespace sys::KeyboardModifiers
