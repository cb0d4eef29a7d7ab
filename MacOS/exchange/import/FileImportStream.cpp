#include "FileImportStream.h"

#include "MacOS/exchange/archive/ArchiveDayDocument.h"
#include "MacOS/exchange/archive/ArchivePackage.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "platform/files/NoFollowDirectory.h"

#include <QDir>

namespace {

using foundation::Error;

// The copies are the user's alone.
constexpr int copyPermissions = 0600;

Error streamError(const QString& description, const QString& reason = {}, const Error& underlying = {})
{
    QVariantMap userInfo;
    if (!reason.isEmpty())
        userInfo.insert(foundation::ErrorKey::LocalizedFailureReason, reason);
    if (!underlying.isNull())
        userInfo.insert(foundation::ErrorKey::UnderlyingError, QVariant::fromValue(underlying));
    return ErrorAdditions::errorWithDescription(description, 0, userInfo);
}

} // namespace

FileImportStream::FileImportStream(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
{
    m_nextFileTimer.setSingleShot(true);
    m_nextFileTimer.setInterval(0);
    connect(&m_nextFileTimer, &QTimer::timeout, this, &FileImportStream::processFile);
}

FileImportStream::~FileImportStream()
{
    cancel();
}

QString FileImportStream::description() const
{
    return QStringLiteral("<FileImportStream: %1>").arg(m_path);
}

QString FileImportStream::text(const char* key) const
{
    return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
}

QString FileImportStream::temporaryFolderPath() const
{
    return m_temporaryFolder ? m_temporaryFolder->path() : QString();
}

void FileImportStream::open()
{
    cancel();
    QString why;
    m_temporaryFolder = ImportTemporaryFolder::create(&why);
    if (!m_temporaryFolder) {
        openFailed(streamError(QStringLiteral("Unable to create temporary directory."), why));
        return;
    }
    m_package = files::NoFollowDirectory::open(m_path, &why);
    const auto entries = m_package ? m_package->entries(ArchivePackage::maximumDayFolderCount, &why) : std::nullopt;
    if (!entries) {
        openFailed(streamError(text("UnableToReadArchive"), why));
        return;
    }
    for (const files::DirectoryEntry& entry : *entries) {
        if (!entry.name.startsWith(QLatin1Char('.')))
            m_dayDirectoryNames.append(entry);
    }
    if (m_delegate)
        m_delegate->importStreamOpened(*this, quint64(m_dayDirectoryNames.size()));
}

void FileImportStream::openFailed(const Error& error)
{
    ImportStreamDelegate* delegate = m_delegate;
    cancel();
    if (delegate)
        delegate->importStreamOpenFailed(*this, error);
}

void FileImportStream::readFailed(const Error& error)
{
    ImportStreamDelegate* delegate = m_delegate;
    cancel();
    if (delegate)
        delegate->importStreamReadFailed(*this, error);
}

void FileImportStream::read()
{
    if (!m_package || m_nextDirectoryNameIndex >= quint64(m_dayDirectoryNames.size())) {
        readFailed(streamError(QStringLiteral("Unable to read more days.")));
        return;
    }
    const files::DirectoryEntry entry = m_dayDirectoryNames.at(qsizetype(m_nextDirectoryNameIndex++));
    const QString dayPath = QDir(m_path).filePath(entry.name);
    const std::optional<QDateTime> date = ArchivePackage::dayOfFolderName(entry.name);
    if (!date) {
        readFailed(streamError(foundation::format(QStringLiteral("Invalid date format: %@"), dayPath)));
        return;
    }
    clearDay();
    m_currentDate = *date;
    m_currentDayPath = dayPath;
    // A plain file in the day's place is a day without files or document.
    if (entry.kind != files::EntryKind::RegularFile) {
        QString why;
        m_currentDayFolder = m_package->openSubdirectory(entry.rawName, &why);
        const auto entries = m_currentDayFolder ? m_currentDayFolder->entries(ArchivePackage::maximumEntriesPerDay, &why) : std::nullopt;
        if (entries)
            m_fileNamesInCurrentDay = *entries;
        else
            m_dayError = streamError(text("UnableToReadDayFolder"), why);
    }
    m_nextFileTimer.start();
}

void FileImportStream::processFile()
{
    if (m_currentDayPath.isEmpty())
        return;
    if (!m_dayError.isNull()) {
        finishDay();
        return;
    }
    if (!m_copy) {
        if (m_numberOfCopiedFiles >= quint64(m_fileNamesInCurrentDay.size())) {
            finishDay();
            return;
        }
        const files::DirectoryEntry& entry = m_fileNamesInCurrentDay.at(qsizetype(m_numberOfCopiedFiles));
        if (entry.name == ArchivePackage::infoFileName) {
            readDocument(entry);
            entryDone();
            return;
        }
        if (!copyEntry(entry))
            return;
    }
    QString why;
    switch (m_copy->copyPiece(&why)) {
    case files::PiecewiseFileCopy::Step::Continuing:
        m_nextFileTimer.start();
        return;
    case files::PiecewiseFileCopy::Step::Failed:
        readFailed(streamError(text("UnableToCopyFile"), why));
        return;
    case files::PiecewiseFileCopy::Step::Finished:
        break;
    }
    m_importedFiles.append(ImporterFile(m_copy->destination(), m_copyGlobalID));
    m_copy.reset();
    entryDone();
}

void FileImportStream::entryDone()
{
    ++m_numberOfCopiedFiles;
    m_nextFileTimer.start();
    if (m_delegate)
        m_delegate->importStreamProceeded(*this, m_currentDate, double(m_numberOfCopiedFiles) / double(m_fileNamesInCurrentDay.size()));
}

void FileImportStream::readDocument(const files::DirectoryEntry& entry)
{
    QString why;
    std::optional<files::OpenRegularFile> file = m_currentDayFolder->openRegularFile(entry.rawName, ArchivePackage::maximumInfoFileSize, &why);
    std::optional<QByteArray> bytes = file ? files::readWhole(*file, &why) : std::nullopt;
    if (bytes)
        m_metadata = ArchiveDayDocument::read(*bytes, &why);
    if (m_metadata)
        return;
    m_metadataError = streamError(text("UnableToParseMetadata"), QString(), streamError(why));
    ErrorAdditions::logRecursiveDescriptionForObject(m_metadataError, *this);
}

bool FileImportStream::copyEntry(const files::DirectoryEntry& entry)
{
    QString why;
    std::optional<files::OpenRegularFile> file = m_currentDayFolder->openRegularFile(entry.rawName, ArchivePackage::maximumAttachedFileSize, &why);
    if (!file) {
        // Nothing more of this day is read: it fails, naming the entry.
        m_dayError = streamError(text("UnableToReadDayFolder"), why);
        m_nextFileTimer.start();
        return false;
    }
    QString name = ArchivePackage::newGlobalID();
    const QString extension = ArchivePackage::safeExtensionOfFileName(entry.name);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    m_copy = files::PiecewiseFileCopy::start(std::move(file->descriptor), QDir(m_temporaryFolder->path()).filePath(name), copyPermissions, &why);
    if (!m_copy) {
        readFailed(streamError(text("UnableToCopyFile"), why));
        return false;
    }
    m_copyGlobalID = ArchivePackage::globalIDOfFileName(entry.name);
    return true;
}

void FileImportStream::finishDay()
{
    std::optional<xml::Document> metadata = std::move(m_metadata);
    m_metadata.reset();
    Error dayError = m_dayError;
    if (dayError.isNull() && !metadata)
        dayError = m_metadataError;
    auto day = std::make_shared<ImportedDay>(m_currentDate, std::move(metadata), std::move(m_importedFiles), m_temporaryFolder);
    m_importedFiles.clear();
    day->setError(dayError);
    clearDay();
    if (m_delegate)
        m_delegate->importStreamReadDay(*this, day);
}

void FileImportStream::clearDay()
{
    m_nextFileTimer.stop();
    m_copy.reset();
    for (ImporterFile& file : m_importedFiles)
        file.deleteTempFile();
    m_importedFiles.clear();
    m_currentDayFolder.reset();
    m_fileNamesInCurrentDay.clear();
    m_numberOfCopiedFiles = 0;
    m_currentDate = QDateTime();
    m_currentDayPath.clear();
    m_metadata.reset();
    m_metadataError = Error();
    m_dayError = Error();
}

void FileImportStream::cancel()
{
    clearDay();
    m_nextDirectoryNameIndex = 0;
    m_dayDirectoryNames.clear();
    m_package.reset();
    m_temporaryFolder.reset();
}
