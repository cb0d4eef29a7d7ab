#pragma once

#include "Core/dates/DiaryClock.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

// A flag that is on from a set time of day until midnight and off from midnight until that
// time: the agent reminds of the day's text from then on. A one-shot timer waits for the next
// turn (a second late, so that it never fires just before it), and every change of the time
// or of the clock works the flag out afresh. Main thread only.
class DayTimeDetector : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
    Q_PROPERTY(QDateTime time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(bool reached READ reached NOTIFY reachedChanged)
public:
    explicit DayTimeDetector(DiaryClock clock = {}, QObject* parent = nullptr);
    ~DayTimeDetector() override;

    // Only the hour, minute and second of the time count; without one the flag stays off.
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime& time);
    bool reached() const { return m_timeReached; }

    // Whether a turn is awaited, and how long the wait was when it was set.
    bool isWaiting() const { return m_timer.isActive(); }
    std::chrono::milliseconds waitingInterval() const { return m_timer.intervalAsDuration(); }

    void timer();
    void timeChangedNotification();

    // Stops listening to clock changes and drops the pending turn.
    void dispose() override;

Q_SIGNALS:
    void timeChanged();
    void reachedChanged(bool reached);

private:
    void recalculate();

    DiaryClock m_clock;
    QDateTime m_time;
    bool m_timeReached = false;
    bool m_observingClock = false;
    QTimer m_timer;
};
