#pragma once

#include <QDBusConnection>
#include <QObject>

namespace sys {

// Tells when the machine goes to sleep and wakes up, from the login manager's announcements
// on the system bus. Without a login manager nothing is reported.
class SleepWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString loginManagerService = QStringLiteral("org.freedesktop.login1");
    static inline const QString loginManagerPath = QStringLiteral("/org/freedesktop/login1");
    static inline const QString loginManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");

    explicit SleepWatcher(QObject* parent = nullptr) : SleepWatcher(QDBusConnection::systemBus(), parent) {}
    explicit SleepWatcher(const QDBusConnection& connection, QObject* parent = nullptr);

    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void willSleep();
    void didWake();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    bool m_watching = false;
};

} // namespace sys
