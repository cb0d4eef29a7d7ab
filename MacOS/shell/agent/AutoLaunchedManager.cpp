#include "AutoLaunchedManager.h"

#include <QFileInfo>

AutoLaunchedManager::AutoLaunchedManager(sys::LoginItems loginItems)
    : m_loginItems(std::move(loginItems))
{
}

QString AutoLaunchedManager::suffixForApplicationName(const QString& name)
{
    return QLatin1Char('/') + name;
}

void AutoLaunchedManager::autoLaunchApplication(const QString& path, bool hide)
{
    Q_UNUSED(hide);
    if (loginItemsContainsPath(path))
        return;
    if (!loginItemsAddPath(path, suffixForApplicationName(QFileInfo(path).fileName())))
        error(QStringLiteral("unable to add application path '%@'"), path);
}

void AutoLaunchedManager::removeAutoLaunchApplication(const QString& suffix)
{
    loginItemsAddPath(QString(), suffix);
}

bool AutoLaunchedManager::loginItemsAddPath(const QString& path, const QString& suffix)
{
    QString why;
    const std::optional<QList<sys::LoginItem>> items = m_loginItems.items(&why);
    if (!items) {
        error(QStringLiteral("unable to create shared file list"));
        return false;
    }
    if (!suffix.isEmpty()) {
        for (const sys::LoginItem& item : *items) {
            if (item.programPath.isEmpty()) {
                error(QStringLiteral("unable get path for url %@"), item.entryPath);
                continue;
            }
            if (item.programPath.endsWith(suffix) && !m_loginItems.remove(item, &why))
                error(QStringLiteral("unable to remove login item '%@': %@"), item.entryPath, why);
        }
    }
    if (path.isEmpty())
        return false;
    if (!m_loginItems.add(path, {}, &why)) {
        error(QStringLiteral("unable to insert path '%@'"), path);
        return false;
    }
    return true;
}

bool AutoLaunchedManager::loginItemsContainsPath(const QString& path)
{
    const std::optional<QList<sys::LoginItem>> items = m_loginItems.items();
    if (!items) {
        error(QStringLiteral("unable to create shared file list"));
        return false;
    }
    return std::any_of(items->cbegin(), items->cend(), [&path](const sys::LoginItem& item) { return item.programPath == path; });
}
