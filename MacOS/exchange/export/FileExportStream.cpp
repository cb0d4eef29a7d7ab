#include "FileExportStream.h"

#include "MacOS/exchange/archive/ArchivePackage.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "platform/files/BackgroundRemoval.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NewFile.h"
#include "platform/files/NoFollowDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int filePermissions = 0666;

foundation::Error stepError(const QString& description, const QString& reason)
{
    return ErrorAdditions::errorWithDescription(description, 0, {{foundation::ErrorKey::LocalizedFailureReason, reason}});
}

foundation::Error packageError(const QString& reason)
{
    return ErrorAdditions::errorWithUserInfo({{foundation::ErrorKey::LocalizedDescription, QStringLiteral("Unable to create package.")},
                                              {foundation::ErrorKey::LocalizedFailureReason, reason}});
}

// A rename reaches the disk with its folder.
void syncFolder(const QString& folder)
{
    files::FileDescriptor descriptor(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor)
        ::fsync(descriptor.get());
}

} // namespace

FileExportStream::FileExportStream(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &FileExportStream::step);
}

FileExportStream::~FileExportStream()
{
    cancel();
    if (m_syncThread)
        m_syncThread->wait();
}

QString FileExportStream::description() const
{
    return QStringLiteral("<FileExportStream: %1>").arg(m_path);
}

bool FileExportStream::open(foundation::Error* error)
{
    cancel();
    QString why;
    m_occupant = ArchiveReplacement::occupantOf(m_path, &why);
    if (m_occupant == ArchiveReplacement::Occupant::SomethingElse) {
        if (error)
            *error = packageError(why);
        return false;
    }
    m_partialPath = ArchiveReplacement::makeFolderBeside(m_path, &why);
    if (m_partialPath.isEmpty()) {
        if (error)
            *error = packageError(why);
        return false;
    }
    // The platform's "extension hidden" attribute has no counterpart here: nothing to set.
    return true;
}

void FileExportStream::writeDay(const QDateTime& date, xml::Document metadata, QList<ExporterFile> files)
{
    if (!m_delegate || m_partialPath.isEmpty() || m_committing)
        return;
    m_currentDate = date;
    m_currentDayPath = QDir(m_partialPath).filePath(ArchivePackage::dayFolderName(date));
    m_remainingMetadata = std::move(metadata);
    m_files = std::move(files);
    m_fileIndex = 0;
    m_fileWriting.reset();
    m_numberOfTotalSteps = qint32(m_files.size()) + 1;
    m_numberOfCompletedSteps = 0;
    m_timer.start();
}

void FileExportStream::step()
{
    if (m_currentDayPath.isEmpty())
        return;
    foundation::Error error;
    if (m_remainingMetadata) {
        if (!writeDocument(&error)) {
            stepFailed(error);
            return;
        }
    } else if (m_fileIndex < m_files.size()) {
        bool failed = false;
        if (!writeFile(&error, failed)) {
            if (failed)
                stepFailed(error);
            else
                m_timer.start();
            return;
        }
    }
    ++m_numberOfCompletedSteps;
    if (m_delegate)
        m_delegate->exportStreamProceeded(*this, double(m_numberOfCompletedSteps) / double(m_numberOfTotalSteps));
    // The delegate may have cancelled meanwhile.
    if (m_currentDayPath.isEmpty())
        return;
    if (m_numberOfCompletedSteps < m_numberOfTotalSteps) {
        m_timer.start();
        return;
    }
    clearDay();
    if (m_delegate)
        m_delegate->exportStreamSucceeded(*this);
}

bool FileExportStream::writeDocument(foundation::Error* error)
{
    if (::mkdir(QFile::encodeName(m_currentDayPath).constData(), 0777) != 0) {
        *error = stepError(QStringLiteral("Unable to write structure for day."), files::systemErrorText(errno));
        return false;
    }
    QString why;
    const QByteArray bytes = m_remainingMetadata->toIndentedXml();
    if (!files::writeNewFile(QDir(m_currentDayPath).filePath(ArchivePackage::infoFileName), bytes, filePermissions, &why)) {
        *error = stepError(QStringLiteral("Unable to write day info."), why);
        return false;
    }
    m_remainingMetadata.reset();
    return true;
}

bool FileExportStream::writeFile(foundation::Error* error, bool& failed)
{
    const ExporterFile& file = m_files.at(m_fileIndex);
    const auto failWith = [&](const foundation::Error& fileError) {
        const QString text = LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ErrorWritingFileTo"));
        *error = ErrorAdditions::errorWithDescription(foundation::format(text, file.targetPathForDirectory(m_currentDayPath)), 0,
                                                      {{foundation::ErrorKey::UnderlyingError, QVariant::fromValue(fileError)}});
        m_fileWriting.reset();
        failed = true;
        return false;
    };
    foundation::Error fileError;
    if (!m_fileWriting) {
        m_fileWriting = file.beginWriting(m_currentDayPath, &fileError);
        if (!m_fileWriting)
            return failWith(fileError);
    }
    switch (m_fileWriting->writeMore(&fileError)) {
    case ExporterFile::Writing::Step::Continuing:
        return false;
    case ExporterFile::Writing::Step::Finished:
        m_fileWriting.reset();
        ++m_fileIndex;
        return true;
    case ExporterFile::Writing::Step::Failed:
        break;
    }
    return failWith(fileError);
}

void FileExportStream::stepFailed(const foundation::Error& error)
{
    ExportStreamDelegate* delegate = m_delegate;
    cancel();
    if (delegate)
        delegate->exportStreamFailed(*this, error);
}

void FileExportStream::clearDay()
{
    m_timer.stop();
    m_remainingMetadata.reset();
    m_files.clear();
    m_fileWriting.reset();
    m_fileIndex = 0;
    m_currentDate = QDateTime();
    m_currentDayPath.clear();
}

void FileExportStream::commit()
{
    const auto failCommit = [this](const foundation::Error& error) {
        abandonPartial();
        if (m_delegate)
            m_delegate->exportStreamCommitted(*this, error);
    };
    if (m_partialPath.isEmpty() || m_committing) {
        failCommit(packageError(QStringLiteral("the stream is not open")));
        return;
    }
    clearDay();
    QString why;
    m_occupant = ArchiveReplacement::occupantOf(m_path, &why);
    if (m_occupant == ArchiveReplacement::Occupant::SomethingElse) {
        failCommit(packageError(why));
        return;
    }
    m_committing = true;
    m_syncFailure.clear();
    if (m_occupant == ArchiveReplacement::Occupant::Nothing) {
        finishCommit();
        return;
    }
    // The old archive goes only once the new one is safely on the disk.
    m_syncThread.reset(QThread::create([this, folder = m_partialPath] {
        QString failure;
        if (!ArchiveReplacement::syncFileSystem(folder, &failure))
            m_syncFailure = failure;
    }));
    connect(m_syncThread.get(), &QThread::finished, this, &FileExportStream::finishCommit);
    m_syncThread->start();
}

void FileExportStream::finishCommit()
{
    if (m_syncThread) {
        m_syncThread->wait();
        m_syncThread.reset();
    }
    if (!m_committing)
        return;
    m_committing = false;
    QString why = m_syncFailure;
    QString oldArchive;
    bool placed = false;
    if (why.isEmpty()) {
        // What lies at the path is looked at once more, just before it is replaced.
        const ArchiveReplacement::Occupant occupant = ArchiveReplacement::occupantOf(m_path, &why);
        if (occupant == m_occupant)
            placed = ArchiveReplacement::putInPlace(m_partialPath, m_path, occupant, &oldArchive, &why);
        else if (why.isEmpty())
            why = QStringLiteral("'%1' changed while the archive was written").arg(m_path);
    }
    if (!placed) {
        abandonPartial();
        if (m_delegate)
            m_delegate->exportStreamCommitted(*this, packageError(why));
        return;
    }
    m_partialPath.clear();
    syncFolder(QFileInfo(m_path).absolutePath());
    if (!oldArchive.isEmpty())
        files::BackgroundRemoval::removeLater(oldArchive);
    if (m_delegate)
        m_delegate->exportStreamCommitted(*this, foundation::Error());
}

void FileExportStream::cancel()
{
    clearDay();
    m_committing = false;
    abandonPartial();
}

void FileExportStream::abandonPartial()
{
    if (m_partialPath.isEmpty())
        return;
    files::BackgroundRemoval::removeLater(m_partialPath);
    m_partialPath.clear();
}
