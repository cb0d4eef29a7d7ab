#include "CurrentDayDetector.h"

#include "Core/dates/ClockChangeTracker.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

CurrentDayDetector& CurrentDayDetector::sharedDetector()
{
    // Lives as long as the process.
    static CurrentDayDetector* const shared = new CurrentDayDetector();
    return *shared;
}

CurrentDayDetector::CurrentDayDetector(DiaryClock clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_currentDate(m_clock.today())
{
    m_checkTimer.setInterval(checkInterval);
    connect(&m_checkTimer, &QTimer::timeout, this, &CurrentDayDetector::check);
    m_checkTimer.start();
    foundation::NotificationCenter::defaultCenter().addObserver(this, ClockChangeTracker::systemClockDidChangeNotification, nullptr,
        [this](const foundation::Notification&) { systemClockDidChangeNotification(); });
}

CurrentDayDetector::~CurrentDayDetector() = default;

bool CurrentDayDetector::isCurrentDay(const QDateTime& date) const
{
    return date.isValid() && DateAdditions::dateWithZeroTime(date) == m_clock.today();
}

void CurrentDayDetector::addObserver(QObject* object, CurrentDayObserver* observer, const QDateTime& day)
{
    if (!object || !observer)
        return;
    Registration* registration = registrationOf(object);
    if (!registration) {
        m_observers.push_back({object, observer, {}});
        registration = &m_observers.back();
    }
    registration->days.insert(day, isCurrentDay(day));
}

void CurrentDayDetector::removeObserver(const QObject* observer, const QDateTime& day)
{
    Registration* registration = registrationOf(observer);
    if (!registration)
        return;
    registration->days.remove(day);
    if (registration->days.isEmpty())
        removeObserver(observer);
}

void CurrentDayDetector::removeObserver(const QObject* observer)
{
    forgetReclaimedObservers();
    std::erase_if(m_observers, [observer](const Registration& registration) { return registration.object == observer; });
}

bool CurrentDayDetector::hasObserver(const QObject* observer) const
{
    return std::any_of(m_observers.cbegin(), m_observers.cend(),
        [observer](const Registration& registration) { return registration.object && registration.object == observer; });
}

void CurrentDayDetector::forgetReclaimedObservers()
{
    // A reclaimed observer's address may belong to a new object by now.
    std::erase_if(m_observers, [](const Registration& registration) { return !registration.object; });
}

CurrentDayDetector::Registration* CurrentDayDetector::registrationOf(const QObject* observer)
{
    forgetReclaimedObservers();
    const auto found = std::find_if(m_observers.begin(), m_observers.end(),
        [observer](const Registration& registration) { return registration.object == observer; });
    return found == m_observers.end() ? nullptr : &*found;
}

void CurrentDayDetector::check()
{
    // Call-backs may register and remove, so every step looks the registration up afresh.
    QList<QPointer<QObject>> observers;
    for (const Registration& registration : m_observers)
        observers << registration.object;
    for (const QPointer<QObject>& object : std::as_const(observers))
        checkDaysOf(object);

    const QDateTime today = m_clock.today();
    if (today != m_currentDate) {
        m_currentDate = today;
        Q_EMIT currentDayChanged(m_currentDate);
    }
}

void CurrentDayDetector::checkDaysOf(QPointer<QObject> object)
{
    if (!object)
        return;
    const Registration* registration = registrationOf(object);
    if (!registration)
        return;
    const QList<QDateTime> days = registration->days.keys();
    for (const QDateTime& day : days) {
        Registration* current = object ? registrationOf(object) : nullptr;
        if (!current)
            return;
        const auto stored = current->days.find(day);
        if (stored == current->days.end())
            continue;
        const bool today = isCurrentDay(day);
        if (*stored == today)
            continue;
        *stored = today;
        CurrentDayObserver* observer = current->observer;
        try {
            observer->currentDayDetectorChangedForDay(*this, day);
        } catch (const foundation::Exception&) {
            error(QStringLiteral("error performing 'currentDayDetector:changedForDay:' on observer %@"), object.data());
        }
    }
}

void CurrentDayDetector::systemClockDidChangeNotification()
{
    check();
}
