#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Classes of other parts of the program that a program may or may not contain: the shell asks
// for them by name among the classes the running program registered, and goes without them
// when they are missing.
namespace ProgramClass {

// Whether the running program registered a class of that name.
bool exists(const QString& className);

// A new instance made with the class's invokable default constructor; none when the program
// has no such class or the class cannot be made that way (logged).
std::unique_ptr<QObject> newInstance(const QString& className);

void logMissingInterface(const QString& className);

// A new instance and the interface it offers; the caller owns the instance.
template <class Interface>
struct Instance {
    std::unique_ptr<QObject> object;
    Interface* offered = nullptr;

    explicit operator bool() const { return offered != nullptr; }
};

// The same, when the instance offers the interface the caller needs; otherwise it is deleted
// again (logged) and the answer is empty.
template <class Interface>
Instance<Interface> newInstanceOf(const QString& className)
{
    Instance<Interface> instance;
    instance.object = newInstance(className);
    if (!instance.object)
        return {};
    instance.offered = dynamic_cast<Interface*>(instance.object.get());
    if (!instance.offered) {
        logMissingInterface(className);
        return {};
    }
    return instance;
}

} // namespace ProgramClass
