#include "Workspace.h"

#include "DesktopEntry.h"

#include "platform/foundation/PlatformLog.h"
#include "platform/foundation/ReplaceableInstance.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace sys {
namespace {

foundation::ReplaceableInstance<Workspace>& instance()
{
    static foundation::ReplaceableInstance<Workspace> workspace([] { return std::make_shared<Workspace>(); });
    return workspace;
}

// Entries larger than this are no desktop entries worth reading.
constexpr qint64 largestEntry = 256 * 1024;

bool isTrue(const QString& value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool isInside(const QString& path, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty())
        return false;
    return canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

std::shared_ptr<Workspace> Workspace::shared()
{
    return instance().get();
}

void Workspace::replaceShared(std::shared_ptr<Workspace> workspace)
{
    instance().replace(std::move(workspace));
}

Workspace::Workspace() = default;
Workspace::~Workspace() = default;

bool Workspace::isOpenableAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool Workspace::openURL(const QUrl& url)
{
    if (!isOpenableAddress(url)) {
        qCWarning(foundation::lcPlatform, "refusing to open the address '%s': only http and https are opened", qPrintable(url.toString()));
        return false;
    }
    if (!openWithDesktop(url)) {
        qCWarning(foundation::lcPlatform, "the desktop could not open '%s'", qPrintable(url.toString()));
        return false;
    }
    return true;
}

bool Workspace::openFile(const QString& path, const QString& withinFolder)
{
    const QFileInfo file(path);
    if (!file.isFile() || !isInside(path, withinFolder)) {
        qCWarning(foundation::lcPlatform, "refusing to open '%s': not a file of '%s'", qPrintable(path), qPrintable(withinFolder));
        return false;
    }
    return openWithDesktop(QUrl::fromLocalFile(file.canonicalFilePath()));
}

std::optional<ApplicationEntry> Workspace::readDesktopEntry(const QString& path)
{
    QFile file(path);
    if (file.size() > largestEntry || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QHash<QByteArray, QString> values = DesktopEntry::mainGroupValues(file.readAll());
    const QString type = values.value("Type");
    const bool hidden = isTrue(values.value("Hidden"));
    if (hidden || (!type.isEmpty() && type != QLatin1String("Application")))
        return std::nullopt;
    ApplicationEntry entry;
    entry.path = path;
    entry.name = values.value("Name");
    entry.icon = values.value("Icon");
    entry.startupWindowClass = values.value("StartupWMClass");
    if (const std::optional<QStringList> command = DesktopEntry::splitExecCommand(values.value("Exec")))
        entry.command = *command;
    return entry;
}

QStringList Workspace::applicationFolders() const
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QString Workspace::absolutePathForApplicationIdentifier(const QString& identifier) const
{
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')))
        return {};
    const QStringList folders = applicationFolders();
    // The entry of that name first, in the folders' order.
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(identifier + QStringLiteral(".desktop"));
        if (QFileInfo(candidate).isFile() && readDesktopEntry(candidate))
            return candidate;
    }
    // Then an entry whose window class or program carries the name.
    for (const QString& folder : folders) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            const std::optional<ApplicationEntry> entry = readDesktopEntry(path);
            if (!entry)
                continue;
            const bool sameClass = entry->startupWindowClass.compare(identifier, Qt::CaseInsensitive) == 0;
            const bool sameName = QFileInfo(path).completeBaseName().compare(identifier, Qt::CaseInsensitive) == 0;
            const bool sameProgram = !entry->command.isEmpty() && QFileInfo(entry->command.first()).fileName() == identifier;
            if (sameClass || sameName || sameProgram)
                return path;
        }
    }
    return {};
}

bool Workspace::launchApplication(const QString& desktopEntryPath)
{
    const std::optional<ApplicationEntry> entry = readDesktopEntry(desktopEntryPath);
    if (!entry || entry->command.isEmpty()) {
        qCWarning(foundation::lcPlatform, "the desktop entry '%s' names no program", qPrintable(desktopEntryPath));
        return false;
    }
    return startProgram(entry->command.first(), entry->command.mid(1));
}

bool Workspace::startCommand(const QStringList& programAndArguments)
{
    if (programAndArguments.isEmpty() || !QFileInfo(programAndArguments.first()).isAbsolute()) {
        qCWarning(foundation::lcPlatform, "refusing to start '%s': no program path", qPrintable(programAndArguments.join(QLatin1Char(' '))));
        return false;
    }
    if (!startProgram(programAndArguments.first(), programAndArguments.mid(1))) {
        qCWarning(foundation::lcPlatform, "unable to start '%s'", qPrintable(programAndArguments.first()));
        return false;
    }
    return true;
}

QIcon Workspace::iconForFile(const QString& desktopEntryPath) const
{
    const std::optional<ApplicationEntry> entry = readDesktopEntry(desktopEntryPath);
    if (!entry || entry->icon.isEmpty())
        return {};
    if (QFileInfo(entry->icon).isAbsolute())
        return QFileInfo(entry->icon).isFile() ? QIcon(entry->icon) : QIcon();
    return QIcon::fromTheme(entry->icon);
}

bool Workspace::openWithDesktop(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool Workspace::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace sys
