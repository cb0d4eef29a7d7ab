#include "SourceSettings.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/system/StandardLocations.h"

#include <QDir>

namespace sources::SourceSettings {
namespace {

QString dataHome(const QString& below)
{
    return sys::StandardLocations::applicationSupportDirectory() + QLatin1Char('/') + below;
}

QVariantMap registeredDefaults()
{
    // Thunderbird keeps its mail in mbox files by default, which hold many messages in one
    // file; those are not read.
    return {
        {mailFoldersKey,
            QStringList{QStringLiteral("~/Maildir"), QStringLiteral("~/.mail"), dataHome(QStringLiteral("evolution/mail/local")),
                dataHome(QStringLiteral("local-mail"))}},
        {calendarFoldersKey, QStringList{dataHome(QStringLiteral("evolution/calendar")), dataHome(QStringLiteral("calendars"))}},
        {webHistoryFoldersKey, QStringList{}},
        {addressBookFolderKey, dataHome(QStringLiteral("contacts"))},
    };
}

} // namespace

foundation::UserDefaults& defaults()
{
    struct Registered {
        foundation::UserDefaults settings{
            sys::StandardLocations::preferencesDomainFile(sys::StandardLocations::preferencesDomain + QStringLiteral(".Sources"))};
        Registered() { settings.registerDefaults(registeredDefaults()); }
    };
    static Registered registered;
    return registered.settings;
}

QString expandedPath(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

namespace {

// Picks up what the other program or the user wrote meanwhile.
foundation::UserDefaults& freshDefaults()
{
    foundation::UserDefaults& settings = defaults();
    settings.synchronize();
    return settings;
}

} // namespace

QStringList folders(const QString& key)
{
    QStringList result;
    for (const QString& folder : freshDefaults().value(key).toStringList()) {
        if (!folder.trimmed().isEmpty())
            result << QDir::cleanPath(expandedPath(folder.trimmed()));
    }
    return result;
}

QString addressBookFolder()
{
    const QString folder = freshDefaults().string(addressBookFolderKey).trimmed();
    return folder.isEmpty() ? QString() : QDir::cleanPath(expandedPath(folder));
}

QString ownCardUID()
{
    return freshDefaults().string(ownCardKey).trimmed();
}

} // namespace sources::SourceSettings
