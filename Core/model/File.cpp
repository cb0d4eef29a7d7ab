#include "File.h"

#include "Diary.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/objectstore/Context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

STORE_DEFINE_ENTITY(File, store::ManagedObject)

void File::awakeFromInsert()
{
    DiaryObject::awakeFromInsert();
    const QString extension = defaultExtension();
    if (!extension.isEmpty())
        setExtension(extension);
}

QString File::fullPath()
{
    if (!m_fullPath.isNull())
        return m_fullPath;
    return fullPathInDiary(diary());
}

QString File::fullPathInDiary(Diary* diary)
{
    if (!m_fullPath.isNull())
        return m_fullPath;
    const QString dataPath = diary ? diary->dataPath() : QString();
    if (dataPath.isEmpty()) {
        error(QStringLiteral("missing diary data path"));
        return QString();
    }
    const QString fileExtension = extension();
    if (fileExtension.isEmpty()) {
        error(QStringLiteral("extension missing"));
        return QString();
    }
    const QString folder = QDir(dataPath).filePath(filesFolderName);
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        error(QStringLiteral("unable to createDirectoryAtPath '%@'"), folder);
        return QString();
    }
    std::optional<qint64> number = internalID();
    if (!number) {
        // A file deleted before it ever had a number never had bytes either.
        if (isDeleted())
            return QString();
        number = diary->nextFileID();
        diary->setNextFileID(*number + 1);
        setInternalID(number);
    }
    m_fullPath = QDir(folder).filePath(QStringLiteral("%1.%2").arg(*number).arg(fileExtension));
    return m_fullPath;
}

QByteArray File::readData()
{
    const QString path = fullPath();
    if (path.isNull())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QByteArray();
    // An empty file still has contents: an empty, not a null, array.
    return data.isNull() ? QByteArray("") : data;
}

bool File::copyData(const QByteArray& data)
{
    const QString path = fullPath();
    if (path.isNull())
        return false;
    if (data.isNull()) {
        QFile existing(path);
        if (existing.exists() && !existing.remove()) {
            error(QStringLiteral("unable to delete file at path '%@' before creating new file with data: %@"), path, existing.errorString());
            return false;
        }
    } else {
        QString why;
        if (!foundation::AtomicFile::replace(path, data, &why)) {
            error(QStringLiteral("unable to create file at path '%@': %@"), path, why);
            return false;
        }
    }
    didUpdatedData();
    return true;
}

bool File::copyDataFromPath(const QString& sourcePath)
{
    const QString path = fullPath();
    if (path.isNull())
        return false;
    QFile source(sourcePath);
    foundation::AtomicFile destination(path);
    const auto fail = [&](const QString& reason) {
        error(QStringLiteral("unable to copy file from path '%@' to path '%@': %@"), sourcePath, path, reason);
        return false;
    };
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString());
    if (!destination.open())
        return fail(destination.errorText());
    constexpr qint64 chunkSize = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(chunkSize);
        if (source.error() != QFileDevice::NoError)
            return fail(source.errorString());
        if (!destination.write(chunk))
            return fail(destination.errorText());
    }
    if (!destination.commit())
        return fail(destination.errorText());
    didUpdatedData();
    return true;
}

bool File::copyDataFromFile(File* other)
{
    return copyDataFromPath(other->fullPath());
}
