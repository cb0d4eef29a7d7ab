#include "SearchPredicateValueTransformer.h"

namespace SearchPredicateValueTransformer {

std::optional<store::Predicate> transformedValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    std::optional<store::Predicate> predicate = store::Predicate::tryParse(value.toString());
    if (!predicate || predicate->isNull())
        return std::nullopt;
    return predicate;
}

std::optional<QString> reverseTransformedValue(const std::optional<store::Predicate>& predicate)
{
    if (!predicate || predicate->isNull())
        return std::nullopt;
    return predicate->predicateFormat();
}

} // namespace SearchPredicateValueTransformer
