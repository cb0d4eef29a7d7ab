#include "CollectorSourcesSummary.h"

#include "Core/logging/LocalizationAdditions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/sources/ApplicationIdentities.h"
#include "platform/sources/BrowserPaths.h"
#include "platform/sources/SourceSettings.h"
#include "platform/system/StandardLocations.h"

#include <QDir>
#include <QFileInfo>

namespace CollectorSourcesSummary {
namespace {

QString localized(const QString& key)
{
    return LocalizationAdditions::localizedStringForKey(key, QStringLiteral("CollectorSourcesSummary"));
}

QString shownPath(const QString& path)
{
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    return path.startsWith(home + QLatin1Char('/')) ? QStringLiteral("~") + path.mid(home.size()) : path;
}

QStringList existingFolders(const QString& key)
{
    QStringList found;
    for (const QString& folder : sources::SourceSettings::folders(key)) {
        if (QFileInfo(folder).isDir() && !found.contains(shownPath(folder)))
            found.append(shownPath(folder));
    }
    return found;
}

QStringList browsers()
{
    QStringList found;
    for (const sources::BrowserPaths::FirefoxRoot& root : sources::BrowserPaths::firefoxRoots()) {
        if (QFileInfo(QDir(root.folder).filePath(QStringLiteral("profiles.ini"))).isFile())
            found.append(QStringLiteral("Firefox (%1)").arg(shownPath(root.folder)));
    }
    for (const sources::BrowserPaths::ChromiumHistory& history : sources::BrowserPaths::chromiumHistories()) {
        if (!QFileInfo(history.browserFolder).isDir())
            continue;
        const QString name = history.bundleIdentifier == sources::ApplicationIdentities::chrome ? QStringLiteral("Google Chrome") : QStringLiteral("Chromium");
        found.append(QStringLiteral("%1 (%2)").arg(name, shownPath(history.browserFolder)));
    }
    return found;
}

} // namespace

QList<Source> sources()
{
    return {
        {QStringLiteral("Mail"), existingFolders(sources::SourceSettings::mailFoldersKey)},
        {QStringLiteral("Calendars"), existingFolders(sources::SourceSettings::calendarFoldersKey)},
        {QStringLiteral("Browsers"), browsers()},
    };
}

QString text()
{
    QStringList lines;
    for (const Source& source : sources()) {
        const QString places = source.places.isEmpty() ? localized(QStringLiteral("NoneFound")) : source.places.join(QStringLiteral(", "));
        lines.append(foundation::format(localized(source.kindKey), places));
    }
    lines.append(localized(QStringLiteral("Music")));
    lines.append(foundation::format(localized(QStringLiteral("OtherFolders")),
                                    shownPath(sys::StandardLocations::preferencesDomainFile(sys::StandardLocations::preferencesDomain + QStringLiteral(".Sources")))));
    return lines.join(QLatin1Char('\n'));
}

} // namespace CollectorSourcesSummary
