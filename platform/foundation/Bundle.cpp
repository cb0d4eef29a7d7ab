#include "Bundle.h"

#include "PlatformLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

namespace foundation {
namespace {

std::optional<QHash<QString, QString>> readTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        qCWarning(lcPlatform, "strings table %s is damaged: %s", qPrintable(path), qPrintable(parseError.errorString()));
        return std::nullopt;
    }
    QHash<QString, QString> table;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            table.insert(it.key(), it.value().toString());
    }
    return table;
}

} // namespace

Bundle& Bundle::main()
{
    static Bundle bundle;
    return bundle;
}

void Bundle::addStringsDirectory(const QString& directory)
{
    QMutexLocker lock(&m_mutex);
    m_directories.prepend(directory);
    m_tables.clear();
}

const Bundle::Table& Bundle::table(const QString& name) const
{
    const auto cached = m_tables.constFind(name);
    if (cached != m_tables.cend())
        return *cached;
    Table merged;
    QStringList places;
    for (const QString& directory : m_directories)
        places.append(directory + QLatin1Char('/') + name + QStringLiteral(".json"));
    places.append(QStringLiteral(":/strings/") + name + QStringLiteral(".json"));
    // Earlier places win.
    for (auto it = places.crbegin(); it != places.crend(); ++it) {
        if (const std::optional<Table> part = readTable(*it))
            merged.insert(*part);
    }
    return *m_tables.insert(name, merged);
}

std::optional<QString> Bundle::localizedString(const QString& key, const QString& tableName) const
{
    QMutexLocker lock(&m_mutex);
    const Table& entries = table(tableName);
    const auto found = entries.constFind(key);
    if (found == entries.cend())
        return std::nullopt;
    return *found;
}

} // namespace foundation
