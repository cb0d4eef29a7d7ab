#pragma once

#include "ImportTemporaryFolder.h"
#include "ImporterFile.h"

#include "platform/foundation/Error.h"
#include "platform/xml/XmlDocument.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The files of an archived day by their global IDs.
using ImporterFiles = QHash<QString, ImporterFile*>;

// One day as an import stream read it: its date, its document (none when it had none or it
// could not be read), its files in the temporary folder and, once an import of it failed, its
// error. A failed day outlives the import run: it waits with its error and its files for the
// user to solve or give it up.
class ImportedDay {
public:
    ImportedDay(QDateTime date, std::optional<xml::Document> metadata, QList<ImporterFile> files,
                std::shared_ptr<ImportTemporaryFolder> temporaryFolder = {});
    ImportedDay(const ImportedDay&) = delete;
    ImportedDay& operator=(const ImportedDay&) = delete;

    const QDateTime& date() const { return m_date; }
    const xml::Document* metadata() const { return m_metadata ? &*m_metadata : nullptr; }
    // A later file with the same global ID stands for it here; both stay in the list.
    const ImporterFiles& files() const { return m_fileMap; }
    const QList<ImporterFile*>& fileList() const { return m_fileList; }

    const foundation::Error& error() const { return m_error; }
    void setError(const foundation::Error& error) { m_error = error; }

    void moveFilesBackToTempPath();
    void deleteTempFiles();

private:
    QDateTime m_date;
    std::optional<xml::Document> m_metadata;
    std::vector<std::unique_ptr<ImporterFile>> m_files;
    QList<ImporterFile*> m_fileList;
    ImporterFiles m_fileMap;
    foundation::Error m_error;
    std::shared_ptr<ImportTemporaryFolder> m_temporaryFolder;
};

using ImportedDayPointer = std::shared_ptr<ImportedDay>;
