#include "DatabaseModelInfo.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString versionHashesKey = QStringLiteral("NSManagedObjectModel_VersionHashes");
const QString currentVersionKey = QStringLiteral("NSManagedObjectModel_CurrentVersionName");

} // namespace

std::shared_ptr<DatabaseModelInfo> DatabaseModelInfo::create(const QString& modelName, const QString& bundle)
{
    std::shared_ptr<DatabaseModelInfo> info(new DatabaseModelInfo);
    info->m_modelName = modelName;
    info->m_bundle = bundle.isEmpty() ? libraryResources : bundle;
    const QString file = QDir(info->modelFolder()).filePath(QStringLiteral("VersionInfo.plist"));
    if (!QFileInfo(file).isFile()) {
        info->error(QStringLiteral("unable to find the model version info file"));
        return nullptr;
    }
    const std::optional<QVariant> contents = foundation::PropertyList::readFile(file);
    if (!contents || contents->metaType() != QMetaType::fromType<QVariantMap>()) {
        info->error(QStringLiteral("unable to load model version info file"));
        return nullptr;
    }
    info->m_versionInfo = contents->toMap();
    if (!info->m_versionInfo.contains(versionHashesKey)) {
        info->error(QStringLiteral("there is no '%@' key"), versionHashesKey);
        return nullptr;
    }
    info->m_currentVersionName = info->m_versionInfo.value(currentVersionKey).toString();
    if (info->m_currentVersionName.isEmpty())
        info->m_currentVersionName = info->allVersionNames().value(0);
    return info;
}

std::shared_ptr<DatabaseModelInfo> DatabaseModelInfo::diary()
{
    static const std::shared_ptr<DatabaseModelInfo> shared = create(QStringLiteral("Diary"));
    return shared;
}

QStringList DatabaseModelInfo::allVersionNames() const
{
    return m_versionInfo.value(versionHashesKey).toMap().keys();
}

QString DatabaseModelInfo::modelFolder() const
{
    return QDir(m_bundle).filePath(m_modelName + QStringLiteral(".momd"));
}

QString DatabaseModelInfo::mappingFolder() const
{
    return QDir(m_bundle).filePath(QStringLiteral("mappings"));
}

std::shared_ptr<const store::Model> DatabaseModelInfo::modelForVersionName(const QString& versionName) const
{
    if (!allVersionNames().contains(versionName)) {
        error(QStringLiteral("unknown version name '%@'"), versionName);
        return nullptr;
    }
    const QString file = QDir(modelFolder()).filePath(versionName + QStringLiteral(".json"));
    store::Model::Options options;
    options.keepClasses = versionName == m_currentVersionName;
    QString reason;
    std::shared_ptr<const store::Model> model = store::Model::fromFile(file, versionName, options, &reason);
    // A model file that no longer matches its recorded hash would read stores wrongly.
    const QString recordedHash = m_versionInfo.value(versionHashesKey).toMap().value(versionName).toString();
    if (!model || model->versionHash() != recordedHash) {
        const QString url = file.startsWith(QLatin1String(":/")) ? QStringLiteral("qrc") + file : QUrl::fromLocalFile(file).toString();
        error(QStringLiteral("unable to load the model with url '%@'"), url);
        return nullptr;
    }
    return model;
}

QString DatabaseModelInfo::description() const
{
    return foundation::format(QStringLiteral("%@: name '%@', in bundle '%@', latest version '%@'"), LoggingAdditions::description(), m_modelName,
                              m_bundle, m_currentVersionName);
}
