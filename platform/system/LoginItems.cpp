#include "LoginItems.h"

#include "DesktopEntry.h"
#include "StandardLocations.h"

#include "platform/foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sys {
namespace {

const QString entrySuffix = QStringLiteral(".desktop");

bool failWith(QString* errorText, const QString& why)
{
    if (errorText)
        *errorText = why;
    return false;
}

bool isTrue(const QString& value)
{
    return value.trimmed() == QLatin1String("true");
}

} // namespace

LoginItems::LoginItems(QString directory)
    : m_directory(std::move(directory))
{
}

LoginItems::LoginItems()
    : LoginItems(StandardLocations::autostartDirectory())
{
}

QByteArray LoginItems::entryText(const QString& programPath, const QStringList& arguments)
{
    const QString name = QFileInfo(programPath).fileName();
    QStringList command{programPath};
    command += arguments;
    QByteArray text = QByteArray(DesktopEntry::mainGroupHeader) + '\n';
    text += "Type=Application\n";
    text += "Name=" + DesktopEntry::escapeValue(name).toUtf8() + '\n';
    text += "Exec=" + DesktopEntry::escapeValue(DesktopEntry::execCommand(command)).toUtf8() + '\n';
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

std::optional<LoginItem> LoginItems::parseEntry(const QByteArray& text, const QString& entryPath)
{
    const QHash<QByteArray, QString> values = DesktopEntry::mainGroupValues(text);
    const QString type = values.value("Type");
    const bool hidden = isTrue(values.value("Hidden"));
    const bool disabled = values.contains("X-GNOME-Autostart-enabled") && !isTrue(values.value("X-GNOME-Autostart-enabled"));
    if (hidden || disabled || (!type.isEmpty() && type != QLatin1String("Application")))
        return std::nullopt;
    LoginItem item;
    item.entryPath = entryPath;
    if (const std::optional<QStringList> command = DesktopEntry::splitExecCommand(values.value("Exec")); command && !command->isEmpty()) {
        item.programPath = command->first();
        item.arguments = command->mid(1);
    }
    return item;
}

std::optional<QList<LoginItem>> LoginItems::items(QString* errorText) const
{
    const QFileInfo folder(m_directory);
    if (!folder.exists())
        return QList<LoginItem>{};
    if (!folder.isDir() || !folder.isReadable()) {
        failWith(errorText, QStringLiteral("'%1' is not a readable folder").arg(m_directory));
        return std::nullopt;
    }
    QList<LoginItem> found;
    const QFileInfoList entries = QDir(m_directory).entryInfoList({QLatin1Char('*') + entrySuffix}, QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<LoginItem> item = parseEntry(file.readAll(), entry.filePath()))
            found.append(std::move(*item));
    }
    return found;
}

QString LoginItems::freeEntryPath(const QString& programPath) const
{
    const QString base = m_directory + QLatin1Char('/') + QFileInfo(programPath).fileName();
    QString candidate = base + entrySuffix;
    for (int number = 2; QFileInfo::exists(candidate); ++number) {
        // An entry that is switched off under the same name is replaced: adding means "on".
        QFile file(candidate);
        if (file.open(QIODevice::ReadOnly) && !parseEntry(file.readAll(), candidate))
            return candidate;
        candidate = base + QLatin1Char('-') + QString::number(number) + entrySuffix;
    }
    return candidate;
}

bool LoginItems::add(const QString& programPath, const QStringList& arguments, QString* errorText) const
{
    if (!QDir::isAbsolutePath(programPath))
        return failWith(errorText, QStringLiteral("'%1' is not an absolute path").arg(programPath));
    if (!QDir().mkpath(m_directory))
        return failWith(errorText, QStringLiteral("unable to create '%1'").arg(m_directory));
    QString why;
    if (!foundation::AtomicFile::replace(freeEntryPath(programPath), entryText(programPath, arguments), &why))
        return failWith(errorText, why);
    return true;
}

bool LoginItems::remove(const LoginItem& item, QString* errorText) const
{
    if (QFileInfo(item.entryPath).absolutePath() != QFileInfo(m_directory).absoluteFilePath())
        return failWith(errorText, QStringLiteral("'%1' is not in '%2'").arg(item.entryPath, m_directory));
    QFile file(item.entryPath);
    if (!file.remove())
        return failWith(errorText, file.errorString());
    return true;
}

} // namespace sys
