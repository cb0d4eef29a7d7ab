#pragma once

#include "Core/configuration/ElementConfigurationNode.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The base of element nodes with typed properties: reads that fall back to a default when the
// stored value is missing or of another type, and stored keys that are also announced under
// the name of the property that reads them.
class TypedElementConfigurationNode : public ElementConfigurationNode {
    Q_OBJECT
public:
    explicit TypedElementConfigurationNode(const QString& userDefaultsKey, QObject* parent = nullptr);

    // True for the number types a setting can hold, flags included.
    static bool isNumber(const QVariant& value);

protected:
    // The stored number, or nothing when none or something else is stored.
    std::optional<QVariant> numberValue(const QString& storedKey) const;
    bool flagValue(const QString& storedKey, bool defaultValue) const;
    // Negative numbers are not usable as unsigned ones.
    quint64 unsignedValue(const QString& storedKey, quint64 defaultValue) const;
    // The texts of a stored list; empty when no list is stored.
    QStringList textListValue(const QString& storedKey) const;
    QVariantMap dictionaryValue(const QString& storedKey) const;

    // From now on a change of the stored key is also announced as a change of the property:
    // its will-change after the key's, its did-change before the key's.
    void announceStoredKeyAsProperty(const QString& storedKey, const QString& property);

    void willChangeValueForKey(const QString& property) override;
    void didChangeValueForKey(const QString& property) override;

private:
    QHash<QString, QString> m_propertyForStoredKey;
};
