#include "ElementFilterPredicateTransformers.h"

#include <QSet>

QVariantList ApplicationsHideListToFilterPredicateValueTransformer::defaultHideList()
{
    return {QVariantMap{{bundleIDKey, QStringLiteral("com.apple.finder")}, {hideKey, true}, {ignoreKey, false}}};
}

store::Predicate ApplicationsHideListToFilterPredicateValueTransformer::transformedValue(const QVariant& value) const
{
    const QVariantList entries = value.isValid() && !value.isNull() ? value.toList() : defaultHideList();
    QSet<QString> hidden;
    for (const QVariant& entry : entries) {
        const QVariantMap fields = entry.toMap();
        if (fields.value(hideKey).toBool())
            hidden.insert(fields.value(bundleIDKey).toString());
    }
    return store::Predicate::custom(
        [hidden](const store::KeyValueSource& item) { return !hidden.contains(item.valueForKeyPath(QStringLiteral("application.bundleID")).toString()); },
        QStringLiteral("application.bundleID not hidden"));
}

store::Predicate MusicMunimumDurationFilterPredicateTransformer::transformedValue(const QVariant& value) const
{
    bool isNumber = false;
    const qlonglong seconds = value.toLongLong(&isNumber);
    if (!isNumber || value.typeId() == QMetaType::QString)
        return {};
    return store::Predicate::withFormat(QStringLiteral("duration>=%@"), seconds);
}
