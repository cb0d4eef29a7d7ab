#include "MusicConfiguration.h"

#include "Core/registry/ClassRegistration.h"

LORVENDALE_REGISTER_CLASS(MusicConfiguration)

MusicConfiguration::MusicConfiguration(const QString& userDefaultsKey, QObject* parent)
    : TypedElementConfigurationNode(userDefaultsKey, parent)
{
    announceStoredKeyAsProperty(minimumSecondsKey, QStringLiteral("minimumSeconds"));
}

quint64 MusicConfiguration::minimumSeconds() const
{
    return unsignedValue(minimumSecondsKey, defaultMinimumSeconds);
}

void MusicConfiguration::setMinimumSeconds(quint64 seconds)
{
    setValue(QVariant::fromValue(seconds), minimumSecondsKey);
}
