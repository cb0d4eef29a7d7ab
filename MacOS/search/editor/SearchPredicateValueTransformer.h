#pragma once

#include "platform/objectstore/Predicate.h"

#include <QString>
#include <QVariant>

#include <optional>

// Between a saved search's stored predicate text and the predicate its editor works on.
namespace SearchPredicateValueTransformer {

// The predicate the text reads as; none for anything that is no string, for blank text and for
// text that does not parse.
std::optional<store::Predicate> transformedValue(const QVariant& value);
// The text the predicate is stored as; none without a predicate.
std::optional<QString> reverseTransformedValue(const std::optional<store::Predicate>& predicate);

} // namespace SearchPredicateValueTransformer
