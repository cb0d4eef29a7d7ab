#pragma once

#include <QObject>
#include <QString>

// Classes of other parts of the program that a program may or may not contain: the shell asks
// for them by name among the classes the running program registered, and goes without them
// when they are missing.
namespace ProgramClass {

// Whether the running program registered a class of that name.
bool exists(const QString& className);

// A new instance made with the class's invokable default constructor; null when the program
// has no such class or the class cannot be made that way (logged).
QObject* newInstance(const QString& className);

void logMissingInterface(const QString& className);

// The same, when the instance offers the interface the caller needs; otherwise it is deleted
// again (logged) and the answer is null.
template <class Interface>
Interface* newInstanceOf(const QString& className, QObject** object = nullptr)
{
    QObject* instance = newInstance(className);
    if (!instance)
        return nullptr;
    auto* offered = dynamic_cast<Interface*>(instance);
    if (!offered) {
        logMissingInterface(className);
        delete instance;
        return nullptr;
    }
    if (object)
        *object = instance;
    return offered;
}

} // namespace ProgramClass
