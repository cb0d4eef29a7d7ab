#pragma once

#include "DatabaseModelInfo.h"

#include "Core/logging/LoggingAdditions.h"

#include <QString>

#include <memory>

// Converts a store file of one model version into a new file of the next version it steps
// to, and stamps the new file with that version. The source file is never changed.
class DatabaseStoreMigration : public LoggingAdditions {
public:
    explicit DatabaseStoreMigration(std::shared_ptr<DatabaseModelInfo> modelInfo);

    bool convertFromVersion(const QString& sourceVersion, const QString& sourcePath, const QString& targetVersion, const QString& destinationPath);

    const std::shared_ptr<DatabaseModelInfo>& databaseModelInfo() const { return m_databaseModelInfo; }

private:
    void removeDestination(const QString& path) const;
    std::shared_ptr<DatabaseModelInfo> m_databaseModelInfo;
};
