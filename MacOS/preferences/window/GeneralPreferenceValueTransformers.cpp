#include "GeneralPreferenceValueTransformers.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/agent/AgentUsage.h"

#include <QStringList>

namespace {

const QStringList& usagesByTag()
{
    static const QStringList usages{AgentUsage::onlyWhenLorvendaleIsRunning, AgentUsage::always, AgentUsage::never};
    return usages;
}

// The stored value as text, "Always" for nothing or a value of another type (logged).
QString usageOf(const QVariant& value, const LoggingAdditions& logger)
{
    if (!value.isValid() || value.isNull())
        return AgentUsage::always;
    if (value.typeId() != QMetaType::QString) {
        logger.error(QStringLiteral("invalid value type for transformedValue: %@"), value);
        return AgentUsage::always;
    }
    return value.toString();
}

} // namespace

QVariant GeneralPreferenceViewAgentUseValueTransformer::transformedValue(const QVariant& value) const
{
    static const ClassLogger logger(QStringLiteral("GeneralPreferenceViewAgentUseValueTransformer"));
    const QString usage = usageOf(value, logger);
    const qsizetype tag = usagesByTag().indexOf(usage);
    if (tag < 0) {
        logger.error(QStringLiteral("invalid value for transformedValue: %@"), usage);
        return 1;
    }
    return int(tag);
}

QVariant GeneralPreferenceViewAgentUseValueTransformer::reverseTransformedValue(const QVariant& value) const
{
    static const ClassLogger logger(QStringLiteral("GeneralPreferenceViewAgentUseValueTransformer"));
    if (!value.isValid() || value.isNull())
        return AgentUsage::always;
    const int type = value.typeId();
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt && type != QMetaType::ULongLong) {
        logger.error(QStringLiteral("invalid value type for reverseTransformedValue: %@"), value);
        return AgentUsage::always;
    }
    const qlonglong tag = value.toLongLong();
    if (tag < 0 || tag >= usagesByTag().size()) {
        logger.error(QStringLiteral("invalid value for reverseTransformedValue: %@"), value);
        return AgentUsage::always;
    }
    return usagesByTag().at(qsizetype(tag));
}

QVariant GeneralPreferenceViewAgentNotDisabledValueTransformer::transformedValue(const QVariant& value) const
{
    static const ClassLogger logger(QStringLiteral("GeneralPreferenceViewAgentNotDisabledValueTransformer"));
    return usageOf(value, logger) != AgentUsage::never;
}
