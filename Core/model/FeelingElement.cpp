#include "FeelingElement.h"

#include "EntityLocalization.h"

#include "platform/objectstore/Context.h"

#include <array>

STORE_DEFINE_ENTITY(FeelingElement, Element)

void FeelingElement::setValue(std::optional<qint64> value)
{
    willChangeValueForKey(valueKey);
    setPrimitiveValue(valueKey, toVariant(value));
    updateIsEmpty();
    didChangeValueForKey(valueKey);
}

bool FeelingElement::calculateIsEmpty()
{
    return !value().has_value();
}

void FeelingElement::deleteContents()
{
    setValue(std::nullopt);
}

QString FeelingElement::stringForValue(qint64 value)
{
    static constexpr std::array<const char*, 5> keys{"Very Bad", "Bad", "Normal", "Good", "Very Good"};
    if (!isValidValue(value))
        return QStringLiteral("????");
    return EntityLocalization::localizedStringForKey<FeelingElement>(QString::fromLatin1(keys[size_t(value - minimumValue)]));
}
