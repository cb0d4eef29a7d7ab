#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace sys {

// Turns SIGTERM and SIGINT into a call on the main thread (through a self-pipe), so that a
// process that is asked to end still saves and lets go of what it holds. One per process.
// Once it goes, the signals are caught and do nothing: the program is ending by then, and ends
// with its own status.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // The handler runs on this object's thread; without one the application quits.
    explicit TerminationSignals(std::function<void(int signalNumber)> handler = {}, QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isActive() const { return m_active; }

    // Called first thing in main: a termination signal that comes before the handler is in
    // place waits for it (rather than ending the process in the middle of its preparations),
    // and a reader of the process's output that went away does not end it (SIGPIPE is ignored;
    // the program it launched inherits its output).
    static void prepareProcess();

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readSignal();

    std::function<void(int)> m_handler;
    QSocketNotifier* m_notifier = nullptr;
    bool m_active = false;
};

} // namespace sys
