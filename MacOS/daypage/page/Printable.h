#pragma once

#include <QMetaObject>

#include <functional>

class QObject;

// A content of the main window that can print itself (the day page, the search page, the
// diagram page); the printing controller keeps its command in step with isPrintable().
class Printable {
public:
    virtual ~Printable() = default;
    // Whether print() would print anything now.
    virtual bool isPrintable() const = 0;
    // Calls the handler after each change of isPrintable(), until the receiver goes or the
    // connection is broken.
    virtual QMetaObject::Connection observeIsPrintable(QObject* receiver, std::function<void()> handler) = 0;
    // Prints now; false when nothing could be printed.
    virtual bool print() = 0;
};
