#include "ClockChangeTracker.h"

#include "DateAdditions.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/SleepWatcher.h"
#include "platform/system/SystemClockWatcher.h"
#include "platform/system/TimeZoneWatcher.h"

#include <QCoreApplication>

namespace {

void postClockDidChange()
{
    foundation::NotificationCenter::defaultCenter().post(
        ClockChangeTracker::systemClockDidChangeNotification, ClockChangeTracker::notificationObject());
}

} // namespace

ClockChangeTracker::Sources ClockChangeTracker::systemSources()
{
    return {sys::TimeZoneWatcher::systemTimeZoneFile, QDBusConnection::systemBus()};
}

ClockChangeTracker::ClockChangeTracker(const Sources& sources, QObject* parent)
    : QObject(parent)
    , m_clock(new sys::SystemClockWatcher(this))
    , m_timeZone(new sys::TimeZoneWatcher(sources.timeZoneFile, this))
{
    connect(m_clock, &sys::SystemClockWatcher::clockChanged, this, &ClockChangeTracker::timeChangedNotification);
    connect(m_timeZone, &sys::TimeZoneWatcher::timeZoneChanged, this, &ClockChangeTracker::timeZoneChangedNotification);
    if (sources.loginManagerBus) {
        m_sleep = new sys::SleepWatcher(*sources.loginManagerBus, this);
        connect(m_sleep, &sys::SleepWatcher::didWake, this, &ClockChangeTracker::wakeNotification);
    }
}

ClockChangeTracker::~ClockChangeTracker() = default;

void ClockChangeTracker::startTracking()
{
    static const bool started = [] {
        DateAdditions::updateSystemTimeZone();
        // Lives as long as the application, which deletes it.
        new ClockChangeTracker(systemSources(), QCoreApplication::instance());
        return true;
    }();
    Q_UNUSED(started);
}

const void* ClockChangeTracker::notificationObject()
{
    return &staticMetaObject;
}

void ClockChangeTracker::timeZoneChangedNotification()
{
    DateAdditions::updateSystemTimeZone();
    postClockDidChange();
}

void ClockChangeTracker::timeChangedNotification()
{
    postClockDidChange();
}

void ClockChangeTracker::wakeNotification()
{
    postClockDidChange();
}
