#pragma once

#include <QString>
#include <QVariant>

class QObject;

namespace foundation {

// The text that stands for a value where a message names it: strings as they are, numbers in
// decimal, dates in UTC, lists and maps in the bracketed form of property lists, nothing as "(null)".
QString describe(const QVariant& value);

// "<ClassName: 0x...>" for an object, "(null)" for none.
QString describeObject(const QObject* object);

// The text that stands for a missing object.
inline QString nullDescription() { return QStringLiteral("(null)"); }

} // namespace foundation
