#pragma once

#include <QVariant>

// Turns a stored setting into what a control shows, and, where allowed, what the control
// holds back into the value to store.
class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;

    virtual QVariant transformedValue(const QVariant& value) const = 0;
    virtual bool allowsReverseTransformation() const { return false; }
    // Only asked when reverse transformation is allowed.
    virtual QVariant reverseTransformedValue(const QVariant& value) const { return value; }
};
