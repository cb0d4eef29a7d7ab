#include "UserDefaults.h"

#include "platform/system/StandardLocations.h"

#include <QCoreApplication>

namespace foundation {

QVariantMap parseLaunchArguments(const QStringList& arguments)
{
    QVariantMap options;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word.size() < 2 || !word.startsWith(QLatin1Char('-')) || word.startsWith(QStringLiteral("--")))
            continue;
        options.insert(word.mid(1), arguments.at(i + 1));
        ++i;
    }
    return options;
}

bool variantToBool(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0 || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        return text.toLongLong() != 0;
    }
    return value.toBool();
}

UserDefaults::UserDefaults(const QString& filePath)
    : m_file(filePath)
{
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(sys::StandardLocations::standardDefaultsFile(QCoreApplication::applicationName()));
    static const bool launchOptionsRead = [] {
        if (QCoreApplication::instance())
            defaults.setLaunchArguments(QCoreApplication::arguments().mid(1));
        return true;
    }();
    Q_UNUSED(launchOptionsRead);
    return defaults;
}

void UserDefaults::setLaunchArguments(const QStringList& arguments)
{
    m_launchOptions = parseLaunchArguments(arguments);
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariant UserDefaults::value(const QString& key) const
{
    const auto option = m_launchOptions.constFind(key);
    if (option != m_launchOptions.cend())
        return *option;
    const QVariant stored = m_file.value(key);
    if (stored.isValid())
        return stored;
    return m_registered.value(key);
}

bool UserDefaults::contains(const QString& key) const
{
    return m_launchOptions.contains(key) || m_file.contains(key) || m_registered.contains(key);
}

QString UserDefaults::string(const QString& key) const
{
    return value(key).toString();
}

bool UserDefaults::boolValue(const QString& key) const
{
    return variantToBool(value(key));
}

qint64 UserDefaults::integer(const QString& key) const
{
    return value(key).toLongLong();
}

QVariant UserDefaults::persistentValue(const QString& key) const
{
    return m_file.value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    m_file.setValue(key, value);
}

void UserDefaults::remove(const QString& key)
{
    m_file.remove(key);
}

bool UserDefaults::synchronize(QString* errorText)
{
    return m_file.synchronize(errorText);
}

} // namespace foundation
