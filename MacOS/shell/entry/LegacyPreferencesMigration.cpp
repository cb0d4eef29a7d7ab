#include "LegacyPreferencesMigration.h"

#include "StartupAlerts.h"
#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/foundation/Description.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString stillExistsSuffix = QStringLiteral("_StillExists");

bool removeFile(const QString& path, QString* why)
{
    QFile file(path);
    if (file.remove())
        return true;
    *why = file.errorString();
    return false;
}

} // namespace

LegacyPreferencesMigration::LegacyPreferencesMigration(foundation::UserDefaults& standardDefaults, StartupAlerts& alerts)
    : m_defaults(standardDefaults)
    , m_alerts(alerts)
    , m_removeFile(removeFile)
{
}

void LegacyPreferencesMigration::migrate()
{
    migrateSharedGeneration();
    migrateByHostGeneration();
}

QString LegacyPreferencesMigration::legacySharedDomain()
{
    return sys::StandardLocations::preferencesDomain + QStringLiteral(".Shared.") + ConfigurationNode::platformKeyPrefix();
}

QString LegacyPreferencesMigration::legacySharedFilePath()
{
    return sys::StandardLocations::preferencesDomainFile(legacySharedDomain());
}

std::optional<std::pair<QString, QString>> LegacyPreferencesMigration::splitLegacyKey(const QString& key)
{
    if (key.endsWith(stillExistsSuffix))
        return std::nullopt;
    const qsizetype underscore = key.indexOf(QLatin1Char('_'));
    if (underscore <= 0 || underscore == key.size() - 1)
        return std::nullopt;
    return std::make_pair(key.left(underscore), key.mid(underscore + 1));
}

std::optional<QString> LegacyPreferencesMigration::nodeKeyOfByHostFile(const QString& fileName)
{
    const QString domain = sys::StandardLocations::preferencesDomain;
    if (!fileName.startsWith(domain + QLatin1Char('.')) || !fileName.endsWith(QStringLiteral(".plist")))
        return std::nullopt;
    const QStringList parts = fileName.split(QLatin1Char('.'));
    if (parts.size() != domain.count(QLatin1Char('.')) + 4 || parts.at(3).isEmpty())
        return std::nullopt;
    return parts.at(3);
}

void LegacyPreferencesMigration::setValues(const QString& nodeKey, const QVariantMap& values)
{
    ConfigurationNode node(nodeKey);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!it.key().isEmpty() && it.value().isValid())
            node.setValue(it.value(), it.key());
    }
    DisposeCenter::sharedCenter().dispose(&node);
}

void LegacyPreferencesMigration::migrateSharedGeneration()
{
    const QString path = legacySharedFilePath();
    // Once only: a file that cannot be deleted must not overwrite newer settings at every launch.
    if (m_defaults.boolValue(migratedSharedKey) || !QFileInfo::exists(path))
        return;

    QString why;
    const std::optional<QVariant> contents = foundation::PropertyList::readFile(path, &why);
    if (!contents)
        log(QStringLiteral("unable to migrate data at path %@: %@"), path, why);
    const QVariantMap values = contents ? contents->toMap() : QVariantMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (const auto split = splitLegacyKey(it.key()))
            setValues(split->first, {{split->second, it.value()}});
    }

    m_defaults.setValue(migratedSharedKey, true);
    m_defaults.synchronize();

    if (!m_removeFile(path, &why)) {
        m_alerts.show(QStringLiteral("Migration Problem"),
                      foundation::format(QStringLiteral("Unable to delete old configuration '%@' file after migrating the information to the new one. %@"),
                                         path, why));
    }
}

void LegacyPreferencesMigration::migrateByHostGeneration()
{
    if (m_defaults.boolValue(migratedByHostKey))
        return;
    const QDir folder(sys::StandardLocations::byHostPreferencesDirectory());
    if (folder.exists()) {
        const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (const std::optional<QString> nodeKey = nodeKeyOfByHostFile(entry.fileName()))
                migrateByHostFile(entry.filePath(), *nodeKey);
        }
    }
    m_defaults.setValue(migratedByHostKey, true);
    m_defaults.synchronize();
}

void LegacyPreferencesMigration::migrateByHostFile(const QString& path, const QString& nodeKey)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QString why;
        const std::optional<QVariant> contents = foundation::PropertyList::read(file.readAll(), &why);
        if (!contents)
            log(QStringLiteral("unable to migrate data at path %@: %@"), path, why);
        else if (contents->metaType().id() != QMetaType::QVariantMap)
            log(QStringLiteral("invalid property list type: %@"), foundation::describe(*contents));
        else
            setValues(nodeKey, contents->toMap());
        file.close();
    }
    QString why;
    if (!m_removeFile(path, &why))
        log(QStringLiteral("unable to delete old pref file at path %@"), path);
}
