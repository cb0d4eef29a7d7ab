#include "ImportedDay.h"

ImportedDay::ImportedDay(QDateTime date, std::optional<xml::Document> metadata, QList<ImporterFile> files,
                         std::shared_ptr<ImportTemporaryFolder> temporaryFolder)
    : m_date(std::move(date))
    , m_metadata(std::move(metadata))
    , m_temporaryFolder(std::move(temporaryFolder))
{
    m_files.reserve(size_t(files.size()));
    for (ImporterFile& file : files) {
        m_files.push_back(std::make_unique<ImporterFile>(std::move(file)));
        ImporterFile* kept = m_files.back().get();
        m_fileList.append(kept);
        m_fileMap.insert(kept->globalID(), kept);
    }
}

void ImportedDay::moveFilesBackToTempPath()
{
    for (ImporterFile* file : std::as_const(m_fileList))
        file->moveBackToTempPath();
}

void ImportedDay::deleteTempFiles()
{
    for (ImporterFile* file : std::as_const(m_fileList))
        file->deleteTempFile();
}
