#pragma once

#include <QString>

#include <memory>

// The private folder that holds the copies of an import's files (readable by the user alone).
// It goes, with whatever is left in it, when the last holder lets go: the import stream while
// it reads, and each day read from it while that day waits to be imported.
class ImportTemporaryFolder {
public:
    // Below the user's temporary folder; none, with the reason, when it cannot be made.
    static std::shared_ptr<ImportTemporaryFolder> create(QString* why = nullptr);
    ~ImportTemporaryFolder();

    ImportTemporaryFolder(const ImportTemporaryFolder&) = delete;
    ImportTemporaryFolder& operator=(const ImportTemporaryFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    explicit ImportTemporaryFolder(QString path) : m_path(std::move(path)) {}
    QString m_path;
};
