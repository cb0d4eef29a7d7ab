#pragma once

#include "PropertyListFile.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace foundation {

// The standard defaults of one program: the launch options of this run ("-name value" pairs)
// over the program's own settings file over registered defaults.
class UserDefaults {
public:
    explicit UserDefaults(const QString& filePath);

    // The program's defaults, in its settings file among the preferences (made on first use).
    static UserDefaults& standard();

    // Reads "-name value" pairs; they hold for this run only and are never written.
    void setLaunchArguments(const QStringList& arguments);
    const QVariantMap& launchOptions() const { return m_launchOptions; }

    void registerDefaults(const QVariantMap& defaults);

    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;
    QString string(const QString& key) const;
    bool boolValue(const QString& key) const;
    qint64 integer(const QString& key) const;

    // The stored value, without launch options and registered defaults.
    QVariant persistentValue(const QString& key) const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    bool synchronize(QString* errorText = nullptr);

    const QString& filePath() const { return m_file.path(); }

private:
    PropertyListFile m_file;
    QVariantMap m_launchOptions;
    QVariantMap m_registered;
};

// Parses "-name value" pairs; a dash word without a following value is left out.
QVariantMap parseLaunchArguments(const QStringList& arguments);

// "YES", "true" and non-zero numbers are true, as for the platform's defaults.
bool variantToBool(const QVariant& value);

} // namespace foundation
