#pragma once

#include "ImportStream.h"
#include "ImportTemporaryFolder.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/files/NoFollowDirectory.h"
#include "platform/files/PiecewiseFileCopy.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

// Reads an archive folder day by day: each entry of the archive whose name does not begin with
// "." is a day named "yyyy.MM.dd"; each entry of a day's folder other than its "info.xml" is
// one of its files, copied into a private temporary folder under a fresh name (one entry, or
// one piece of a large one, per turn of the event loop). The document is read leniently.
//
// The archive comes from anywhere: nothing in it is followed through a link, only real folders
// and regular files are read, each within a size limit, and no name read from it becomes part
// of a path but as one entry of the folder it was listed in. A day holding anything else (a
// link, a pipe, a subfolder, a file too large) is read with an error that names it and is not
// copied further; the import reports that day and goes on with the others. A day folder's name
// that is no date ends the import, as does a copy that fails.
class FileImportStream : public QObject, public LoggingAdditions, public ImportStream {
    Q_OBJECT
public:
    explicit FileImportStream(const QString& path, QObject* parent = nullptr);
    ~FileImportStream() override;

    const QString& path() const { return m_path; }

    void open() override;
    void read() override;
    void cancel() override;

    ImportStreamDelegate* streamDelegate() const override { return m_delegate; }
    void setStreamDelegate(ImportStreamDelegate* delegate) override { m_delegate = delegate; }

    // The temporary folder of the open stream; empty while closed.
    QString temporaryFolderPath() const;

    QString description() const override;

private:
    void processFile();
    void entryDone();
    void finishDay();
    void readFailed(const foundation::Error& error);
    void openFailed(const foundation::Error& error);
    void readDocument(const files::DirectoryEntry& entry);
    // False when the day cannot go on (its error is set, or the import ended).
    bool copyEntry(const files::DirectoryEntry& entry);
    void clearDay();
    QString text(const char* key) const;

    ImportStreamDelegate* m_delegate = nullptr;
    QString m_path;
    std::optional<files::NoFollowDirectory> m_package;
    std::shared_ptr<ImportTemporaryFolder> m_temporaryFolder;
    quint64 m_nextDirectoryNameIndex = 0;
    QList<files::DirectoryEntry> m_dayDirectoryNames;
    std::optional<files::NoFollowDirectory> m_currentDayFolder;
    QString m_currentDayPath;
    QDateTime m_currentDate;
    quint64 m_numberOfCopiedFiles = 0;
    QList<files::DirectoryEntry> m_fileNamesInCurrentDay;
    QTimer m_nextFileTimer;
    QList<ImporterFile> m_importedFiles;
    std::optional<files::PiecewiseFileCopy> m_copy;
    QString m_copyGlobalID;
    std::optional<xml::Document> m_metadata;
    foundation::Error m_metadataError;
    // What makes the current day unreadable: an entry that is not read.
    foundation::Error m_dayError;
};
