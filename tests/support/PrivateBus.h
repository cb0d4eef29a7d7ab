#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A message bus of the test's own, for the life of the object: the services a test puts on it,
// and the programs it starts on it, meet nothing of the suites that run at the same time (they
// all share the one session bus of the test run otherwise).
class PrivateBus {
public:
    PrivateBus();
    // Ends the bus and awaits it.
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Whether the bus runs; why not otherwise.
    bool isRunning() const { return !m_address.isEmpty(); }
    QString failure() const { return m_failure; }

    // A connection of its own to the bus, under that name.
    QDBusConnection connect(const QString& name) const;

    // Makes the bus the session bus of this process and of the programs it starts. Call it
    // before anything opens the session bus; false when the session bus is another.
    bool becomeSessionBus() const;

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_failure;
};

} // namespace testsupport
