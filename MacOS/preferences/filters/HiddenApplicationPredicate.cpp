#include "HiddenApplicationPredicate.h"

#include "ElementFilterPredicateTransformers.h"

HiddenApplicationPredicate::HiddenApplicationPredicate(const QVariantList& excludeList)
{
    for (const QString& bundleID : ApplicationsHideListToFilterPredicateValueTransformer::hiddenBundleIDs(excludeList))
        m_hideList.insert(bundleID);
}

bool HiddenApplicationPredicate::evaluateWithObject(const store::KeyValueSource& item) const
{
    const QVariant bundleID = item.valueForKeyPath(bundleIDKeyPath);
    return bundleID.metaType() != QMetaType::fromType<QString>() || !m_hideList.contains(bundleID.toString());
}

store::Predicate HiddenApplicationPredicate::predicate() const
{
    return store::Predicate::custom([filter = *this](const store::KeyValueSource& item) { return filter.evaluateWithObject(item); }, description);
}
