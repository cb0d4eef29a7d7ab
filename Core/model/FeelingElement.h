#pragma once

#include "Element.h"

// How the user felt on the day: an integer from -2 (very bad) to 2 (very good), or nil when no
// feeling was given. 0 is a feeling too.
class FeelingElement : public Element {
    STORE_ENTITY(FeelingElement)
public:
    static inline const QString valueKey = QStringLiteral("value");
    static constexpr qint64 minimumValue = -2;
    static constexpr qint64 maximumValue = 2;
    static bool isValidValue(qint64 value) { return value >= minimumValue && value <= maximumValue; }

    using Element::setValue;
    using Element::value;
    STORE_ATTRIBUTE_GETTER(std::optional<qint64>, value)
    // Announces "value" around storing it and following with the emptiness.
    void setValue(std::optional<qint64> value);
    STORE_ATTRIBUTE(qint64, importState, setImportState)

    bool calculateIsEmpty() override;
    void deleteContents() override;

    // The localized name of a feeling value; "????" for a value outside -2 to 2.
    static QString stringForValue(qint64 value);
};
