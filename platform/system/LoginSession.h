#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

namespace sys {

// The login manager's view of this user session: whether it is the active one on its seat
// (another user's session takes the screen when users are switched). Without a login manager
// the session counts as active all along.
class LoginSessionWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
    // The login manager's name for the session of the asking process.
    static inline const QString ownSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");

    explicit LoginSessionWatcher(QObject* parent = nullptr) : LoginSessionWatcher(QDBusConnection::systemBus(), parent) {}
    explicit LoginSessionWatcher(const QDBusConnection& connection, QObject* parent = nullptr);

    bool isActive() const { return m_active; }

    // The object path under which the login manager announces the session of that identifier.
    static QString sessionPath(const QString& sessionId);

Q_SIGNALS:
    void becameActive();
    void resignedActive();

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void follow(const QString& sessionId);
    void readActive();
    void setActive(bool active);

    QDBusConnection m_connection;
    QString m_path;
    bool m_active = true;
};

// Whether a program blocks idling or sleep through the login manager (a video player, a
// presentation). The answer arrives later; nothing when the login manager cannot tell.
void askForIdleInhibitors(const QDBusConnection& connection, QObject* context, std::function<void(std::optional<bool> inhibited)> answer);

} // namespace sys
