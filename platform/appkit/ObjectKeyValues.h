#pragma once

#include "platform/objectstore/Predicate.h"

#include <QVariant>

namespace appkit {

// An object that controllers and lists hold, as predicates and sort descriptors read it: a
// managed object by its keys, a dictionary by its entries, a QObject by its properties along
// dotted paths. Any other value has no keys, only itself.
class ObjectKeyValues : public store::KeyValueSource {
public:
    explicit ObjectKeyValues(const QVariant& object) : m_object(object) {}

    QVariant valueForKeyPath(const QString& keyPath) const override;
    QVariant selfValue() const override { return m_object; }

private:
    QVariant m_object;
};

} // namespace appkit
