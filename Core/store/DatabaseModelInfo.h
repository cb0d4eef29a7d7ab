#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/objectstore/Model.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// One data model and its versions, as the resources hold them: the folder "<name>.momd" with
// one model file per version ("<version>.json") and the version info "VersionInfo.plist";
// the mappings between versions lie in the folder "mappings" beside it.
class DatabaseModelInfo : public LoggingAdditions {
public:
    // The resource folder of the library's own models.
    static inline const QString libraryResources = QStringLiteral(":/model");

    // Null, after logging why, when the version info cannot be read.
    static std::shared_ptr<DatabaseModelInfo> create(const QString& modelName, const QString& bundle = libraryResources);
    // The diary's model "Diary" in the library's resources, made once per process.
    static std::shared_ptr<DatabaseModelInfo> diary();

    const QString& modelName() const { return m_modelName; }
    // The resource folder that holds the model folder.
    const QString& bundle() const { return m_bundle; }
    const QVariantMap& versionInfo() const { return m_versionInfo; }
    QStringList allVersionNames() const;
    const QString& currentVersionName() const { return m_currentVersionName; }
    QString mappingFolder() const;

    // A newly loaded model of the version, or null after logging why. Models of versions other
    // than the current one have no entity classes: their objects are plain managed objects.
    std::shared_ptr<const store::Model> modelForVersionName(const QString& versionName) const;

    QString description() const override;

private:
    DatabaseModelInfo() = default;
    QString modelFolder() const;
    QString m_modelName;
    QString m_bundle;
    QVariantMap m_versionInfo;
    QString m_currentVersionName;
};
