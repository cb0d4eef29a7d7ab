#include "ArchivePackage.h"

#include <QDate>
#include <QRegularExpression>
#include <QUuid>

namespace ArchivePackage {

QString dayFolderName(const QDateTime& day)
{
    const QDate date = day.toUTC().date();
    return QStringLiteral("%1.%2.%3").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> dayOfFolderName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})\\.([0-9]{1,2})\\.([0-9]{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

QString newGlobalID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString globalIDOfFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString safeExtension(const QString& extension)
{
    if (extension.isEmpty() || extension.size() > 16)
        return QString();
    for (const QChar c : extension) {
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return QString();
    }
    return extension;
}

QString safeExtensionOfFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : safeExtension(fileName.mid(dot + 1));
}

} // namespace ArchivePackage
