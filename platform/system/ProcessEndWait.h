#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace sys {

// Waits for processes to end while the event loop goes on: it looks every 100 ms and calls
// back once every one is gone or the time is up, with those still running. The wait goes with
// its context object; it deletes itself after the call-back.
class ProcessEndWait : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QList<qint64>& remaining)>;

    // Starts a wait; the call-back comes on a later turn of the event loop, never inside this call.
    static ProcessEndWait* start(QList<qint64> pids, std::chrono::milliseconds timeout, QObject* context, Done done);

private:
    ProcessEndWait(QList<qint64> pids, std::chrono::milliseconds timeout, QObject* context, Done done);
    void check();
    QList<qint64> running() const;

    QList<qint64> m_pids;
    Done m_done;
    QTimer m_timer;
    int m_checksLeft;
};

} // namespace sys
