#pragma once

#include "Core/dates/DateAdditions.h"
#include "MacOS/collectors/framework/MeasuringClock.h"
#include "platform/system/ApplicationWorkspace.h"

// A clock the test moves: the diary date and the tick counter go on together, unless the machine
// sleeps (the tick counter stands still) or the clock is set (only the diary date jumps).
class FakeClock : public MeasuringClock {
public:
    explicit FakeClock(const QDateTime& start) : m_now(start) {}

    QDateTime currentDiaryDate() const override { return m_now; }
    quint32 tickCount() const override { return m_ticks; }

    void advance(double seconds)
    {
        m_now = DateAdditions::dateByAddingTimeInterval(m_now, seconds);
        m_ticks += quint32(seconds * 60.0);
    }
    void sleep(double seconds) { m_now = DateAdditions::dateByAddingTimeInterval(m_now, seconds); }
    void setClock(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
    quint32 m_ticks = 0xFFFF0000u; // close to the wrap, which must not matter
};

// A desktop whose programs and front window the test sets.
class FakeWorkspace : public sys::ApplicationWorkspace {
public:
    QList<sys::RunningApplication> running;
    std::optional<sys::RunningApplication> front;

    QList<sys::RunningApplication> launchedApplications() const override { return running; }
    std::optional<sys::RunningApplication> activeApplication() const override { return front; }
    bool knowsActiveApplication() const override { return true; }

    static sys::RunningApplication application(const QString& identifier, qint64 pid = 100)
    {
        return {identifier, identifier + QStringLiteral(" app"), QStringLiteral("/usr/bin/") + identifier, pid};
    }
    void launch(const QString& identifier)
    {
        running.append(application(identifier, 100 + running.size()));
        Q_EMIT applicationsChanged();
    }
    void terminate(const QString& identifier)
    {
        running.removeIf([&](const sys::RunningApplication& each) { return each.bundleIdentifier == identifier; });
        Q_EMIT applicationsChanged();
    }
    void bringToFront(const QString& identifier)
    {
        front = identifier.isEmpty() ? std::nullopt : std::optional(application(identifier));
        Q_EMIT activeApplicationChanged();
    }
};
