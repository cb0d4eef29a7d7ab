#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

namespace sys {
class SleepWatcher;
class SystemClockWatcher;
class TimeZoneWatcher;
} // namespace sys

// Tells the program, through one notification on the default notification center, that the
// wall clock may have moved under it: the clock was set, the time zone changed, or the machine
// woke from sleep.
class ClockChangeTracker : public QObject {
    Q_OBJECT
public:
    static inline const QString systemClockDidChangeNotification = QStringLiteral("NSSystemClockDidChangeNotification");

    // What the watchers look at; tests point them elsewhere.
    struct Sources {
        QString timeZoneFile;
        // The bus of the login manager that announces sleep and wake; none: not watched.
        std::optional<QDBusConnection> loginManagerBus;
    };
    static Sources systemSources();

    explicit ClockChangeTracker(const Sources& sources, QObject* parent = nullptr);
    ~ClockChangeTracker() override;

    // Starts the process's tracker, once, on the calling (main) thread; it also fixes the
    // system time zone that this thread's diary dates use.
    static void startTracking();

    // The object of the notification.
    static const void* notificationObject();

    static void timeZoneChangedNotification();
    static void timeChangedNotification();
    static void wakeNotification();

private:
    sys::SystemClockWatcher* m_clock;
    sys::TimeZoneWatcher* m_timeZone;
    sys::SleepWatcher* m_sleep = nullptr;
};
