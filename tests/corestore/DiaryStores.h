#pragma once

#include "Core/store/CoreDatabase.h"
#include "Core/store/DatabaseModelInfo.h"
#include "platform/objectstore/Context.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace diarytest {

// Writes a store file of a model version into the store directory, filled by `fill`, and
// stamps it with that version (or with `stampedVersion` when given) and extra metadata.
void writeStore(const QString& directory, const QString& version, const std::function<void(store::Context&)>& fill = {},
                const QVariantMap& extraMetadata = {}, const std::optional<QString>& stampedVersion = std::nullopt);

// Collects the reports of an opening store.
class ReportRecorder : public CoreDatabaseDelegate {
public:
    void database(CoreDatabase*, const QString& operation, std::optional<double> progress) override
    {
        reports.append(operation.isNull() ? QStringLiteral("progress %1").arg(progress.value_or(-1)) : operation);
    }
    QStringList reports;
};

// Overwrites the root page of the table in the store file with garbage and tells a connection
// that has the file open that it changed: SQLite then finds a damaged page when it next reads
// that table. The other tables stay readable.
void damageTable(const QString& storeFile, const QString& table);

QByteArray fileHash(const QString& path);
// The files in the temporary folder.
QStringList temporaryFiles();

} // namespace diarytest
