#pragma once

#include "Core/dates/DiaryClock.h"
#include "Core/logging/LoggingAdditions.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <concepts>
#include <vector>

class CurrentDayDetector;

// Whom the detector tells that a registered day became today or stopped being today.
class CurrentDayObserver {
public:
    virtual ~CurrentDayObserver() = default;
    virtual void currentDayDetectorChangedForDay(CurrentDayDetector& detector, const QDateTime& day) = 0;
};

// Tells which day is today: the observable currentDay, and for views of one particular day a
// call-back whenever a registered day becomes today or stops being today (at midnight, after
// the clock or the time zone changed, after the machine woke). It looks once a minute and at
// once on a clock change. Observers are held weakly: one that goes away is forgotten. Within
// one look every call-back runs before currentDay takes the new day. Main thread only.
class CurrentDayDetector : public QObject, public LoggingAdditions {
    Q_OBJECT
    Q_PROPERTY(QDateTime currentDay READ currentDay NOTIFY currentDayChanged)
public:
    static constexpr std::chrono::seconds checkInterval{60};

    // The one detector of the process, made on first use on the main thread.
    static CurrentDayDetector& sharedDetector();

    explicit CurrentDayDetector(DiaryClock clock = {}, QObject* parent = nullptr);
    ~CurrentDayDetector() override;

    // Today at 00:00 as of the last look.
    QDateTime currentDay() const { return m_currentDate; }
    // Whether the date's calendar day is today now, whatever the last look said.
    bool isCurrentDay(const QDateTime& date) const;

    // Registers a day of an observer, noting whether it is today; no call-back now. The same
    // date twice is one registration.
    template <class Observer>
        requires std::derived_from<Observer, QObject> && std::derived_from<Observer, CurrentDayObserver>
    void addObserver(Observer* observer, const QDateTime& day)
    {
        addObserver(static_cast<QObject*>(observer), static_cast<CurrentDayObserver*>(observer), day);
    }
    // Removes the day (the same date as registered); the observer's last day removes it.
    void removeObserver(const QObject* observer, const QDateTime& day);
    void removeObserver(const QObject* observer);
    bool hasObserver(const QObject* observer) const;

    // One look: the call-backs of the days whose state changed, then currentDay.
    void check();
    void systemClockDidChangeNotification();

Q_SIGNALS:
    void currentDayChanged(const QDateTime& day);

private:
    struct Registration {
        QPointer<QObject> object;
        CurrentDayObserver* observer = nullptr;
        // Day as registered → whether it was today at the last look.
        QMap<QDateTime, bool> days;
    };

    void addObserver(QObject* object, CurrentDayObserver* observer, const QDateTime& day);
    void forgetReclaimedObservers();
    Registration* registrationOf(const QObject* observer);
    void checkDaysOf(QPointer<QObject> object);

    DiaryClock m_clock;
    QDateTime m_currentDate;
    std::vector<Registration> m_observers;
    QTimer m_checkTimer;
};
