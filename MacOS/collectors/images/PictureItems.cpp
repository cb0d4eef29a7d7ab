#include "PictureItems.h"

#include "Core/logging/ErrorAdditions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QList>

namespace PictureItems {

foundation::Error failure(Failure code, const QString& description, const QString& reason)
{
    QVariantMap userInfo;
    if (!reason.isEmpty())
        userInfo.insert(foundation::ErrorKey::LocalizedFailureReason, reason);
    return ErrorAdditions::errorWithDescription(description, qint64(code), userInfo);
}

qint64 targetIndex(qint64 requested, qsizetype itemCount, const LoggingAdditions& logger)
{
    if (requested == foundation::NotFound)
        return itemCount;
    if (requested < 0) {
        // Checked before the others make room, so that no two items share the first position.
        logger.error(QStringLiteral("invalid target item index %@"), requested);
        return 0;
    }
    return requested;
}

QString storableExtension(const QString& extension, const QByteArray& data)
{
    static const QRegularExpression plainWord(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    if (plainWord.match(extension).hasMatch())
        return extension;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QImageReader::imageFormat(&buffer));
}

bool writeFiles(Diary* diary, std::initializer_list<std::pair<File*, QByteArray>> files, const LoggingAdditions& logger, foundation::Error* error)
{
    for (const auto& [file, data] : files)
        file->setDiary(diary);
    QStringList written;
    for (const auto& [file, data] : files) {
        if (file->copyData(data)) {
            written.append(file->fullPath());
            continue;
        }
        // An item whose picture is missing would show nothing and could never be mended.
        for (const QString& path : std::as_const(written))
            QFile::remove(path);
        for (const auto& [inserted, unused] : files)
            inserted->managedObjectContext()->deleteObject(inserted);
        // The file has logged why.
        ErrorAdditions::deliver(failure(Failure::UnwritableFile, QStringLiteral("unable to store the picture file")), error, logger);
        return false;
    }
    return true;
}

} // namespace PictureItems
