#include "ElementFilterPredicateTransformers.h"
#include "HiddenApplicationPredicate.h"

QVariantList ApplicationsHideListToFilterPredicateValueTransformer::defaultHideList()
{
    return {QVariantMap{{bundleIDKey, QStringLiteral("com.apple.finder")}, {hideKey, true}, {ignoreKey, false}}};
}

QStringList ApplicationsHideListToFilterPredicateValueTransformer::hiddenBundleIDs(const QVariantList& list)
{
    QStringList hidden;
    for (const QVariant& entry : list) {
        const QVariantMap fields = entry.toMap();
        const QVariant bundleID = fields.value(bundleIDKey);
        if (fields.value(hideKey).toBool() && bundleID.metaType() == QMetaType::fromType<QString>())
            hidden.append(bundleID.toString());
    }
    return hidden;
}

store::Predicate ApplicationsHideListToFilterPredicateValueTransformer::transformedValue(const QVariant& value) const
{
    const QVariantList list = value.isValid() && !value.isNull() ? value.toList() : defaultHideList();
    if (!m_usePredicateFormat)
        return HiddenApplicationPredicate(list).predicate();
    // Built as the format would parse, without parsing: a long list stays one flat conjunction.
    QList<store::Predicate> comparisons;
    for (const QString& bundleID : hiddenBundleIDs(list)) {
        comparisons.append(store::Predicate::comparison(store::Expression::keyPath(HiddenApplicationPredicate::bundleIDKeyPath),
                                                        store::Expression::constant(bundleID), store::ComparisonOperator::NotEqualTo));
    }
    if (comparisons.isEmpty())
        return store::Predicate::truePredicate();
    return comparisons.size() == 1 ? comparisons.first() : store::Predicate::conjunction(comparisons);
}

store::Predicate MusicMunimumDurationFilterPredicateTransformer::transformedValue(const QVariant& value) const
{
    bool isNumber = false;
    const qlonglong seconds = value.toLongLong(&isNumber);
    if (!isNumber || value.typeId() == QMetaType::QString)
        return {};
    return store::Predicate::withFormat(QStringLiteral("duration>=%@"), seconds);
}
