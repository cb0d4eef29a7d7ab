#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QDBusMessage;

namespace sys {

// A notification that came from some process of this user, with who sent it, so that a
// receiver can tell whether the peer is one of our own programs.
struct DistributedNotification {
    QString name;
    QString object;
    QVariantMap userInfo;
    // The unique bus name of the posting connection.
    QString senderService;
    // The posting process; empty when the bus could no longer tell (the sender has gone).
    std::optional<qint64> senderPid;
};

// Notifications between processes of one user, over the session bus: every notification is
// one signal of our interface from the path "/", carrying its name, its object text and its
// user information (as a property list, so that every value keeps its type). Observers run on
// the thread the center lives on, the main thread for the default center; a notification
// reaches the posting process too.
class DistributedNotificationCenter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const DistributedNotification&)>;

    static inline const QString interfaceName = QStringLiteral("org.lorvendale.Notifications");
    static inline const QString objectPath = QStringLiteral("/");
    static inline const QString signalName = QStringLiteral("Notification");
    // Larger user information is not sent, and not read when it arrives.
    static constexpr qsizetype maximumUserInfoSize = 32 * 1024 * 1024;

    explicit DistributedNotificationCenter(const QDBusConnection& connection, QObject* parent = nullptr);
    ~DistributedNotificationCenter() override;

    // The center on the session bus; it lives on the main thread for the life of the process.
    static DistributedNotificationCenter& defaultCenter();

    // Without a bus, notifications reach this process only.
    bool isConnected() const;

    // A null name observes every name. An observer is removed when it is destroyed.
    void addObserver(const QObject* observer, const QString& name, Handler handler);
    void removeObserver(const QObject* observer);
    void removeObserver(const QObject* observer, const QString& name);

    // False when the notification could not be sent.
    bool post(const QString& name, const QString& object = {}, const QVariantMap& userInfo = {});

    // Returns once the bus has received everything posted so far, for a process about to end.
    bool flush();

private Q_SLOTS:
    void receive(const QDBusMessage& message);

private:
    void deliver(const DistributedNotification& notification);
    std::optional<qint64> processIdOf(const QString& service);

    QDBusConnection m_connection;
    bool m_listening = false;
    foundation::NotificationCenter m_observers;
    QHash<QString, qint64> m_processIds;
};

} // namespace sys
