#include "MailMessageFile.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

namespace sources::MailMessageFile {
namespace {

bool isJunkFolderName(const QString& name)
{
    static const QStringList junkNames{QStringLiteral("junk"), QStringLiteral("spam"), QStringLiteral("junk e-mail"),
        QStringLiteral("junk email"), QStringLiteral("bulk mail")};
    // Maildir++ names nested folders with dots: ".INBOX.Junk".
    const QStringList parts = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return !parts.isEmpty() && junkNames.contains(parts.last().toLower());
}

// The letters after ":2," (also written "!2," or ";2," where a file system has no colons).
QString infoLetters(const QString& fileName)
{
    for (const QLatin1String separator : {QLatin1String(":2,"), QLatin1String("!2,"), QLatin1String(";2,")}) {
        const qsizetype at = fileName.lastIndexOf(separator);
        if (at >= 0)
            return fileName.mid(at + separator.size());
    }
    return {};
}

QByteArray withLineFeeds(QByteArray message)
{
    return message.replace("\r\n", "\n");
}

} // namespace

bool isEmlx(const QString& path)
{
    return path.endsWith(QLatin1String(".emlx"), Qt::CaseInsensitive);
}

bool isMaildirMessage(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.dir().dirName();
    if (folder != QLatin1String("cur") && folder != QLatin1String("new"))
        return false;
    if (file.fileName().startsWith(QLatin1Char('.')))
        return false;
    QDir maildir = file.dir();
    if (!maildir.cdUp())
        return false;
    return QFileInfo(maildir.filePath(QStringLiteral("cur"))).isDir() && QFileInfo(maildir.filePath(QStringLiteral("new"))).isDir();
}

bool isMessageFile(const QString& path)
{
    return isEmlx(path) || isMaildirMessage(path);
}

qint64 maildirFlags(const QString& path)
{
    const QFileInfo file(path);
    qint64 flags = 0;
    for (const QChar letter : infoLetters(file.fileName())) {
        switch (letter.unicode()) {
        case u'S':
            flags |= Read;
            break;
        case u'T':
            flags |= Deleted;
            break;
        case u'R':
            flags |= Answered;
            break;
        case u'F':
            flags |= Flagged;
            break;
        case u'D':
            flags |= Draft;
            break;
        case u'P':
            flags |= Forwarded;
            break;
        default:
            break;
        }
    }
    QDir maildir = file.dir();
    if (maildir.cdUp() && isJunkFolderName(maildir.dirName()))
        flags |= Junk;
    return flags;
}

QByteArray frame(const QByteArray& message, qint64 flags)
{
    return QByteArray::number(message.size()) + '\n' + message
        + foundation::PropertyList::writeXml(QVariantMap{{QStringLiteral("flags"), flags}});
}

std::optional<QByteArray> readFramed(const QString& path, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return std::nullopt;
    }
    if (isEmlx(path))
        return bytes;
    return frame(withLineFeeds(std::move(bytes)), maildirFlags(path));
}

} // namespace sources::MailMessageFile
