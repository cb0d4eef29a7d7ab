#include "DistributedNotificationCenter.h"

#include "platform/foundation/PlatformLog.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QThread>

namespace sys {
namespace {

// Unique bus names are never used twice on one bus, so a sender's process id can be kept;
// the table is only emptied now and then so that it cannot grow without bound.
constexpr qsizetype maximumRememberedSenders = 256;

} // namespace

DistributedNotificationCenter::DistributedNotificationCenter(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    if (!m_connection.isConnected()) {
        qCWarning(foundation::lcPlatform, "no session bus (%s); notifications stay in this process",
            qPrintable(m_connection.lastError().message()));
        return;
    }
    m_listening = m_connection.connect(QString(), objectPath, interfaceName, signalName, this, SLOT(receive(QDBusMessage)));
    if (!m_listening)
        qCWarning(foundation::lcPlatform, "cannot listen for notifications: %s", qPrintable(m_connection.lastError().message()));
}

DistributedNotificationCenter::~DistributedNotificationCenter()
{
    if (m_listening)
        m_connection.disconnect(QString(), objectPath, interfaceName, signalName, this, SLOT(receive(QDBusMessage)));
}

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter()
{
    static DistributedNotificationCenter* const center = [] {
        auto* made = new DistributedNotificationCenter(QDBusConnection::sessionBus());
        if (QCoreApplication* application = QCoreApplication::instance(); application && made->thread() != application->thread())
            made->moveToThread(application->thread());
        return made;
    }();
    return *center;
}

bool DistributedNotificationCenter::isConnected() const
{
    return m_connection.isConnected();
}

void DistributedNotificationCenter::addObserver(const QObject* observer, const QString& name, Handler handler)
{
    m_observers.addObserver(observer, name, nullptr, [handler = std::move(handler)](const foundation::Notification& notification) {
        handler(*notification.objectAs<const DistributedNotification>());
    });
}

void DistributedNotificationCenter::removeObserver(const QObject* observer)
{
    m_observers.removeObserver(observer);
}

void DistributedNotificationCenter::removeObserver(const QObject* observer, const QString& name)
{
    m_observers.removeObserver(observer, name);
}

bool DistributedNotificationCenter::post(const QString& name, const QString& object, const QVariantMap& userInfo)
{
    const QByteArray encodedUserInfo = foundation::PropertyList::writeXml(userInfo);
    if (encodedUserInfo.size() > maximumUserInfoSize) {
        qCWarning(foundation::lcPlatform, "notification %s not sent: its user information is too large (%lld bytes)",
            qPrintable(name), qlonglong(encodedUserInfo.size()));
        return false;
    }
    if (!m_listening) {
        DistributedNotification local{name, object, userInfo, QString(), QCoreApplication::applicationPid()};
        QMetaObject::invokeMethod(this, [this, local] { deliver(local); }, Qt::QueuedConnection);
        return true;
    }
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, interfaceName, signalName);
    signal << name << object << encodedUserInfo;
    if (!m_connection.send(signal)) {
        qCWarning(foundation::lcPlatform, "notification %s not sent: %s", qPrintable(name), qPrintable(m_connection.lastError().message()));
        return false;
    }
    return true;
}

bool DistributedNotificationCenter::flush()
{
    if (!m_listening)
        return true;
    // The bus handles one connection's messages in order, so its answer to a call comes after
    // everything sent before it.
    const QDBusReply<QString> reply = m_connection.interface()->call(QStringLiteral("GetId"));
    return reply.isValid();
}

void DistributedNotificationCenter::receive(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments.at(0).metaType().id() != QMetaType::QString
        || arguments.at(1).metaType().id() != QMetaType::QString || arguments.at(2).metaType().id() != QMetaType::QByteArray) {
        qCWarning(foundation::lcPlatform, "ignored a malformed notification from %s (signature %s)",
            qPrintable(message.service()), qPrintable(message.signature()));
        return;
    }
    const QString name = arguments.at(0).toString();
    const QByteArray encodedUserInfo = arguments.at(2).toByteArray();
    if (encodedUserInfo.size() > maximumUserInfoSize) {
        qCWarning(foundation::lcPlatform, "ignored notification %s from %s: its user information is too large",
            qPrintable(name), qPrintable(message.service()));
        return;
    }
    QString why;
    const std::optional<QVariant> userInfo = foundation::PropertyList::readXml(encodedUserInfo, &why);
    if (!userInfo || userInfo->metaType().id() != QMetaType::QVariantMap) {
        qCWarning(foundation::lcPlatform, "ignored notification %s from %s: its user information cannot be read (%s)",
            qPrintable(name), qPrintable(message.service()), qPrintable(why.isEmpty() ? QStringLiteral("not a dictionary") : why));
        return;
    }
    deliver({name, arguments.at(1).toString(), userInfo->toMap(), message.service(), processIdOf(message.service())});
}

void DistributedNotificationCenter::deliver(const DistributedNotification& notification)
{
    m_observers.post(notification.name, &notification, notification.userInfo);
}

std::optional<qint64> DistributedNotificationCenter::processIdOf(const QString& service)
{
    if (service.isEmpty())
        return std::nullopt;
    if (service == m_connection.baseService())
        return QCoreApplication::applicationPid();
    if (const auto known = m_processIds.constFind(service); known != m_processIds.cend())
        return *known;
    const QDBusReply<uint> reply = m_connection.interface()->servicePid(service);
    if (!reply.isValid())
        return std::nullopt;
    if (m_processIds.size() >= maximumRememberedSenders)
        m_processIds.clear();
    m_processIds.insert(service, qint64(reply.value()));
    return qint64(reply.value());
}

} // namespace sys
