#include "DayTimeDetector.h"

#include "Core/dates/ClockChangeTracker.h"
#include "platform/foundation/NotificationCenter.h"

#include <cmath>

DayTimeDetector::DayTimeDetector(DiaryClock clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DayTimeDetector::timer);
    recalculate();
    foundation::NotificationCenter::defaultCenter().addObserver(this, ClockChangeTracker::systemClockDidChangeNotification, nullptr,
        [this](const foundation::Notification&) { timeChangedNotification(); });
    m_observingClock = true;
}

DayTimeDetector::~DayTimeDetector() = default;

void DayTimeDetector::setTime(const QDateTime& time)
{
    m_time = time;
    Q_EMIT timeChanged();
    recalculate();
}

void DayTimeDetector::timer()
{
    recalculate();
}

void DayTimeDetector::timeChangedNotification()
{
    recalculate();
}

void DayTimeDetector::dispose()
{
    if (m_observingClock) {
        foundation::NotificationCenter::defaultCenter().removeObserver(this, ClockChangeTracker::systemClockDidChangeNotification);
        m_observingClock = false;
    }
    m_timer.stop();
}

void DayTimeDetector::recalculate()
{
    m_timer.stop();
    bool reached = false;
    if (m_time.isValid()) {
        const QDateTime now = m_clock.now();
        const QTime timeOfDay = m_time.toUTC().time();
        const QDateTime target(now.toUTC().date(), QTime(timeOfDay.hour(), timeOfDay.minute(), timeOfDay.second()), Qt::UTC);
        double interval = now.msecsTo(target) / 1000.0;
        if (interval <= 0) {
            reached = true;
            interval = now.msecsTo(m_clock.tomorrow()) / 1000.0;
        }
        // A second late, so that the turn is never taken just before it.
        m_timer.start(std::chrono::milliseconds(qint64(std::llround((interval + 1.0) * 1000.0))));
        info(foundation::format(QStringLiteral("(re)scheduled timer to wait %d seconds"), int(interval) + 1));
    }
    if (reached != m_timeReached) {
        m_timeReached = reached;
        Q_EMIT reachedChanged(reached);
    }
}
