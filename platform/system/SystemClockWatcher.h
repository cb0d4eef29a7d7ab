#pragma once

#include <QObject>

class QSocketNotifier;

namespace sys {

// Tells when the wall clock was set (by the user, by time synchronisation, or a jump after a
// suspend): a realtime timer armed far ahead is cancelled by the kernel whenever the clock is
// set, which the watcher sees as a readable file descriptor.
class SystemClockWatcher : public QObject {
    Q_OBJECT
public:
    explicit SystemClockWatcher(QObject* parent = nullptr);
    ~SystemClockWatcher() override;

    // False when the system offers no such timer; no change is then reported.
    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void clockChanged();

private:
    bool arm();
    void timerReadable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace sys
