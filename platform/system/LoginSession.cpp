#include "LoginSession.h"

#include "SleepWatcher.h"

#include "platform/foundation/PlatformLog.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace sys {
namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Calls a method of the login manager and hands its first answer on, or nothing on an error.
void callLoginManager(const QDBusConnection& connection, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments, QObject* context, std::function<void(std::optional<QVariant>)> answer)
{
    QDBusMessage call = QDBusMessage::createMethodCall(SleepWatcher::loginManagerService, path, interface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(connection).asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, answer = std::move(answer)] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            answer(std::nullopt);
            return;
        }
        answer(reply.arguments().first());
    });
}

QVariant unwrapped(const QVariant& value)
{
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

} // namespace

LoginSessionWatcher::LoginSessionWatcher(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    if (!m_connection.isConnected()) {
        qCInfo(foundation::lcPlatform, "no system bus; the session counts as active");
        return;
    }
    callLoginManager(m_connection, ownSessionPath, propertiesInterface, QStringLiteral("Get"), {sessionInterface, QStringLiteral("Id")}, this,
                     [this](const std::optional<QVariant>& id) {
                         if (!id) {
                             qCInfo(foundation::lcPlatform, "the login manager knows no session of this process; it counts as active");
                             return;
                         }
                         follow(unwrapped(*id).toString());
                     });
}

QString LoginSessionWatcher::sessionPath(const QString& sessionId)
{
    // Object paths carry only letters, digits and "_": every other byte, and a leading digit,
    // is written as "_" and two hex digits.
    QString path = QStringLiteral("/org/freedesktop/login1/session/");
    const QByteArray bytes = sessionId.toUtf8();
    if (bytes.isEmpty())
        return path + QLatin1Char('_');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || (digit && i > 0))
            path += QLatin1Char(c);
        else
            path += QStringLiteral("_%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return path;
}

void LoginSessionWatcher::follow(const QString& sessionId)
{
    m_path = sessionPath(sessionId);
    m_connection.connect(SleepWatcher::loginManagerService, m_path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                         SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    readActive();
}

void LoginSessionWatcher::readActive()
{
    callLoginManager(m_connection, m_path, propertiesInterface, QStringLiteral("Get"), {sessionInterface, QStringLiteral("Active")}, this,
                     [this](const std::optional<QVariant>& active) {
                         if (active)
                             setActive(unwrapped(*active).toBool());
                     });
}

void LoginSessionWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface != sessionInterface)
        return;
    const QString active = QStringLiteral("Active");
    if (changed.contains(active))
        setActive(unwrapped(changed.value(active)).toBool());
    else if (invalidated.contains(active))
        readActive();
}

void LoginSessionWatcher::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        Q_EMIT becameActive();
    else
        Q_EMIT resignedActive();
}

void askForIdleInhibitors(const QDBusConnection& connection, QObject* context, std::function<void(std::optional<bool> inhibited)> answer)
{
    if (!connection.isConnected()) {
        answer(std::nullopt);
        return;
    }
    callLoginManager(connection, SleepWatcher::loginManagerPath, SleepWatcher::loginManagerInterface, QStringLiteral("ListInhibitors"), {},
                     context, [answer = std::move(answer)](const std::optional<QVariant>& list) {
                         if (!list || !list->canConvert<QDBusArgument>()) {
                             answer(std::nullopt);
                             return;
                         }
                         // a(ssssuu): what, who, why, mode, user, process. Only a lock that blocks
                         // holds the machine back; one that delays (held by many services all
                         // along) only asks for a moment to prepare before sleeping.
                         const QDBusArgument argument = list->value<QDBusArgument>();
                         bool inhibited = false;
                         argument.beginArray();
                         while (!argument.atEnd()) {
                             QString what;
                             QString who;
                             QString why;
                             QString mode;
                             uint user = 0;
                             uint process = 0;
                             argument.beginStructure();
                             argument >> what >> who >> why >> mode >> user >> process;
                             argument.endStructure();
                             const QStringList kinds = what.split(QLatin1Char(':'));
                             if (mode == QLatin1String("block") && (kinds.contains(QLatin1String("idle")) || kinds.contains(QLatin1String("sleep"))))
                                 inhibited = true;
                         }
                         argument.endArray();
                         answer(inhibited);
                     });
}

} // namespace sys
