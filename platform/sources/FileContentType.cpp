#include "FileContentType.h"

#include "MailMessageFile.h"
#include "SourceSettings.h"
#include "WebHistoryImporter.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace sources {

FileContentType::FileContentType(QString identifier, QStringList folders, MemberTest isMember)
    : m_identifier(std::move(identifier))
    , m_folders(std::move(folders))
    , m_isMember(std::move(isMember))
{
}

namespace FileContentTypes {
namespace {

struct Importers {
    QMutex mutex;
    QHash<QString, std::shared_ptr<const MetadataImporter>> byIdentifier{
        {webHistory, std::make_shared<WebHistoryImporter>()},
    };
};

Importers& importers()
{
    static Importers table;
    return table;
}

bool hasExtension(const QString& path, QLatin1String extension)
{
    return path.endsWith(extension, Qt::CaseInsensitive);
}

} // namespace

std::optional<FileContentType> forIdentifier(const QString& identifier)
{
    if (identifier == mailMessage)
        return FileContentType(identifier, SourceSettings::folders(SourceSettings::mailFoldersKey), &MailMessageFile::isMessageFile);
    if (identifier == calendarEvent) {
        return FileContentType(identifier, SourceSettings::folders(SourceSettings::calendarFoldersKey),
            [](const QString& path) { return hasExtension(path, QLatin1String(".ics")); });
    }
    if (identifier == webHistory) {
        return FileContentType(identifier, SourceSettings::folders(SourceSettings::webHistoryFoldersKey),
            [](const QString& path) { return hasExtension(path, QLatin1String(".webhistory")); });
    }
    return std::nullopt;
}

std::optional<QString> identifierInFilter(const QString& filterExpression)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*kMDItemContentType\s*==?\s*(['"])([A-Za-z0-9.\-]+)\1\s*$)"));
    const QRegularExpressionMatch match = form.match(filterExpression);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(2);
}

void registerImporter(const QString& identifier, std::shared_ptr<const MetadataImporter> importer)
{
    Importers& table = importers();
    QMutexLocker lock(&table.mutex);
    table.byIdentifier.insert(identifier, std::move(importer));
}

std::shared_ptr<const MetadataImporter> importer(const QString& identifier)
{
    Importers& table = importers();
    QMutexLocker lock(&table.mutex);
    return table.byIdentifier.value(identifier);
}

} // namespace FileContentTypes

} // namespace sources
