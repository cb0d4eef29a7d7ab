#include "SearchHighlighting.h"

#include "Core/logging/LoggingAdditions.h"

namespace SearchHighlighting {

std::optional<QString> containsSearchText(const LoggingAdditions& element, const store::Predicate& predicate, const QStringList& keyPaths)
{
    if (predicate.kind() != store::Predicate::Kind::Comparison)
        return std::nullopt;
    const store::Expression& left = predicate.leftExpression();
    if (left.kind() != store::Expression::Kind::KeyPath || !keyPaths.contains(left.keyPath()))
        return std::nullopt;
    if (predicate.operatorType() != store::ComparisonOperator::Contains)
        return std::nullopt;
    const QVariant value = predicate.rightExpression().constantValue();
    if (value.metaType().id() != QMetaType::QString)
        element.throwError(QStringLiteral("highlightsForPredicate: invalid value '%@'"), value);
    return value.toString();
}

} // namespace SearchHighlighting
