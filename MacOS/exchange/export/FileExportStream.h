#pragma once

#include "ExportStream.h"

#include "MacOS/exchange/archive/ArchiveReplacement.h"

#include "Core/logging/LoggingAdditions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>
#include <optional>

// Writes an archive folder: one folder per day with its "info.xml" and its files, one step per
// turn of the event loop (the folder and the document, then each file, a large file in
// pieces). The archive is written into a hidden folder beside the chosen path and takes that
// path only when every day is written (commit()); an archive that lay there is replaced then,
// and anything else at the path is never touched. A failed or cancelled stream removes what it
// wrote and leaves the path as it found it.
class FileExportStream : public QObject, public LoggingAdditions, public ExportStream {
    Q_OBJECT
public:
    explicit FileExportStream(const QString& path, QObject* parent = nullptr);
    ~FileExportStream() override;

    const QString& path() const { return m_path; }

    // Refuses a path that holds something other than an archive: "Unable to create package."
    bool open(foundation::Error* error) override;
    void writeDay(const QDateTime& date, xml::Document metadata, QList<ExporterFile> files) override;
    // Replacing an archive first writes the new one to its disk, away from the main thread.
    void commit() override;
    void cancel() override;

    ExportStreamDelegate* streamDelegate() const override { return m_delegate; }
    void setStreamDelegate(ExportStreamDelegate* delegate) override { m_delegate = delegate; }

    // The hidden folder being written, while there is one.
    const QString& partialPath() const { return m_partialPath; }

    QString description() const override;

private:
    void step();
    // False, with the error, when the step failed.
    bool writeDocument(foundation::Error* error);
    // The current file: true when it is done, false when it needs more turns or failed.
    bool writeFile(foundation::Error* error, bool& failed);
    void stepFailed(const foundation::Error& error);
    void clearDay();
    void finishCommit();
    void abandonPartial();

    ExportStreamDelegate* m_delegate = nullptr;
    QString m_path;
    QString m_partialPath;
    ArchiveReplacement::Occupant m_occupant = ArchiveReplacement::Occupant::Nothing;
    QTimer m_timer;
    QDateTime m_currentDate;
    QString m_currentDayPath;
    std::optional<xml::Document> m_remainingMetadata;
    QList<ExporterFile> m_files;
    qsizetype m_fileIndex = 0;
    std::optional<ExporterFile::Writing> m_fileWriting;
    qint32 m_numberOfTotalSteps = 0;
    qint32 m_numberOfCompletedSteps = 0;
    std::unique_ptr<QThread> m_syncThread;
    QString m_syncFailure;
    bool m_committing = false;
};
