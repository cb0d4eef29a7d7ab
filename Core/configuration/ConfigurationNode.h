#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace foundation {
class PropertyListFile;
}
namespace sys {
struct DistributedNotification;
}

// Settings of one part of the program, under one node key ("General", "elements", an element
// kind ...): any property name reads and writes a value of the preferences domain that both
// programs share, kept per machine. Every write is announced to every other node of the same
// key, in this process and in the other program, which then tell their own observers through
// valueWillChange/valueChanged. A node keeps no copy of the values.
class ConfigurationNode : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
    Q_PROPERTY(QString domain READ domain CONSTANT)
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
public:
    static inline const QString notificationNamePrefix = QStringLiteral("Lorvendale_UserDefaultsUpdated_");
    static inline const QString stillExistsKey = QStringLiteral("StillExists");
    // The user information of a change announcement.
    static inline const QString changedKeyKey = QStringLiteral("Key");
    static inline const QString changedNodeKey = QStringLiteral("Object");

    Q_INVOKABLE explicit ConfigurationNode(const QString& userDefaultsKey, QObject* parent = nullptr);
    ConfigurationNode(const QString& userDefaultsKey, bool* isNew, QObject* parent = nullptr);
    ~ConfigurationNode() override;

    // This machine's part of every stored key: the decimal absolute value of a stable 32-bit
    // hash of the machine's UUID, the same in both programs and on every launch.
    static QString platformKeyPrefix();
    // The prefix for a hash value: its low 32 bits as a signed number, without the sign.
    static QString keyPrefixForHash(quint32 hash);

    const QString& domain() const { return m_domain; }
    const QString& keyPrefix() const { return m_keyPrefix; }
    const QString& preferenceID() const { return m_preferenceID; }
    const QString& object() const { return m_object; }
    const QString& notificationName() const { return m_notificationName; }
    bool isNew() const { return m_isNew; }

    // The key under which the property is stored in the preferences domain.
    QString storedKey(const QString& property) const;

    // The stored value; invalid when there is none.
    QVariant value(const QString& property) const;
    // Writes and announces the value when it differs from the stored one; an invalid value
    // removes the stored one.
    void setValue(const QVariant& value, const QString& property);
    bool containsValueForKey(const QString& property) const;
    // A stored size (a width, a height): the value when it is a number above 0, else the fallback.
    static float positiveSizeValue(const QVariant& value, float fallback);

    // Stops listening for announcements and lets go of the preferences; nothing is read or
    // written afterwards.
    void dispose() override;
    bool isDisposed() const { return !m_preferences; }

    QString description() const override;

Q_SIGNALS:
    void valueWillChange(const QString& property);
    void valueChanged(const QString& property);

protected:
    // The announcements to this node's observers; subclasses add the names of typed properties.
    virtual void willChangeValueForKey(const QString& property);
    virtual void didChangeValueForKey(const QString& property);

private:
    void userDefaultsUpdated(const sys::DistributedNotification& notification);
    void synchronize() const;
    void refresh() const;

    QString m_domain;
    QString m_keyPrefix;
    QString m_preferenceID;
    QString m_object;
    QString m_notificationName;
    bool m_isNew = false;
    std::shared_ptr<foundation::PropertyListFile> m_preferences;
};
