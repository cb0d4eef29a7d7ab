#include "ConfigurationNode.h"

#include "Core/registry/ClassRegistration.h"

#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/StableHash.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/MachineIdentity.h"
#include "platform/system/PreferencesDomain.h"
#include "platform/system/StandardLocations.h"

#include <QUuid>

LORVENDALE_REGISTER_CLASS(ConfigurationNode)

ConfigurationNode::ConfigurationNode(const QString& userDefaultsKey, QObject* parent)
    : ConfigurationNode(userDefaultsKey, nullptr, parent)
{
}

ConfigurationNode::ConfigurationNode(const QString& userDefaultsKey, bool* isNew, QObject* parent)
    : QObject(parent)
    , m_domain(userDefaultsKey)
    , m_keyPrefix(foundation::format(QStringLiteral("%@_%@_"), platformKeyPrefix(), userDefaultsKey))
    , m_preferenceID(sys::StandardLocations::preferencesDomain)
    , m_object(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_notificationName(foundation::format(QStringLiteral("%@%@"), notificationNamePrefix, userDefaultsKey))
    , m_preferences(sys::PreferencesDomain::open(m_preferenceID))
{
    synchronize();
    const QString marker = storedKey(stillExistsKey);
    m_isNew = !foundation::variantToBool(m_preferences->value(marker));
    if (m_isNew) {
        // The marker is written without an announcement: nobody observes a key before it exists.
        m_preferences->setValue(marker, true);
        synchronize();
    }
    if (isNew)
        *isNew = m_isNew;
    sys::DistributedNotificationCenter::defaultCenter().addObserver(
        this, m_notificationName, [this](const sys::DistributedNotification& notification) { userDefaultsUpdated(notification); });
}

ConfigurationNode::~ConfigurationNode()
{
    dispose();
}

QString ConfigurationNode::keyPrefixForHash(quint32 hash)
{
    // In 64 bits, so that the smallest 32-bit number has an absolute value too.
    return QString::number(qAbs(qint64(qint32(hash))));
}

QString ConfigurationNode::platformKeyPrefix()
{
    static const QString prefix = keyPrefixForHash(foundation::stableHash(sys::MachineIdentity::platformUUID()));
    return prefix;
}

QString ConfigurationNode::storedKey(const QString& property) const
{
    return m_keyPrefix + property;
}

QVariant ConfigurationNode::value(const QString& property) const
{
    if (property.isNull() || isDisposed())
        return {};
    return m_preferences->value(storedKey(property));
}

float ConfigurationNode::positiveSizeValue(const QVariant& value, float fallback)
{
    bool isNumber = false;
    const float size = value.toFloat(&isNumber);
    const bool numeric = value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray;
    return isNumber && numeric && size > 0 ? size : fallback;
}

bool ConfigurationNode::containsValueForKey(const QString& property) const
{
    if (property.isNull() || isDisposed())
        return false;
    return m_preferences->contains(storedKey(property));
}

void ConfigurationNode::setValue(const QVariant& value, const QString& property)
{
    if (property.isNull()) {
        error(QStringLiteral("unable to set value for nil key"));
        return;
    }
    if (isDisposed()) {
        error(QStringLiteral("unable to set value for key '%@' of a disposed node"), property);
        return;
    }
    const QString key = storedKey(property);
    const QVariant stored = m_preferences->value(key);
    if (stored.isValid() == value.isValid() && (!value.isValid() || stored == value))
        return;

    willChangeValueForKey(property);
    m_preferences->setValue(key, value);
    synchronize();
    sys::DistributedNotificationCenter::defaultCenter().post(
        m_notificationName, m_object, {{changedKeyKey, property}, {changedNodeKey, m_domain}});
    didChangeValueForKey(property);
}

void ConfigurationNode::userDefaultsUpdated(const sys::DistributedNotification& notification)
{
    if (notification.object == m_object || isDisposed())
        return;
    const QVariant changed = notification.userInfo.value(changedKeyKey);
    if (changed.metaType().id() != QMetaType::QString || changed.toString().isEmpty()) {
        error(QStringLiteral("ignored a change announcement without a key from %@"), notification.senderService);
        return;
    }
    const QString property = changed.toString();
    willChangeValueForKey(property);
    refresh();
    didChangeValueForKey(property);
}

void ConfigurationNode::willChangeValueForKey(const QString& property)
{
    Q_EMIT valueWillChange(property);
}

void ConfigurationNode::didChangeValueForKey(const QString& property)
{
    Q_EMIT valueChanged(property);
}

void ConfigurationNode::synchronize() const
{
    QString why;
    if (!m_preferences->synchronize(&why))
        error(QStringLiteral("unable to synchronize the preferences: %@"), why);
}

void ConfigurationNode::refresh() const
{
    // Read again whatever the file's time says: another write may share its time stamp.
    if (m_preferences->hasPendingChanges())
        synchronize();
    else
        m_preferences->reload();
}

void ConfigurationNode::dispose()
{
    if (isDisposed())
        return;
    sys::DistributedNotificationCenter::defaultCenter().removeObserver(this);
    m_preferences.reset();
}

QString ConfigurationNode::description() const
{
    return LoggingAdditions::description() + foundation::format(QStringLiteral(" (%@)"), m_domain);
}
