#include "SummaryLineValueTransformers.h"

#include <QSequentialIterable>

QVariant CountSummaryLineValueTransformer::transformedValue(const QVariant& value) const
{
    if (!value.isValid() || value.typeId() == QMetaType::QString || !value.canView<QSequentialIterable>())
        return {};
    const qsizetype count = value.value<QSequentialIterable>().size();
    if (count == 0)
        return {};
    return QString::asprintf("%d", int(count));
}

QVariant ElementContainerSummaryLineValueTransformer::transformedValue(const QVariant& value) const
{
    const QString line = value.toString();
    if (value.isNull() || line.isEmpty())
        return {};
    return QStringLiteral("(%1)").arg(line);
}
