#pragma once

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QTimer>

#include <memory>

class MeasuringClock;

namespace sys {
class ApplicationWorkspace;
class InputActivity;
} // namespace sys

// The collector of the computer-usage kind: once a minute it looks whether the pointer moved or
// a key was pressed, and keeps the periods in which the computer was used as items of the
// computer-usage element of each day a period touches. Main thread.
class DaemonComputerUsageDataCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    struct Usage {
        QDateTime begin;
        QDateTime end;
    };

    static constexpr int tickIntervalMilliseconds = 60 * 1000;

    Q_INVOKABLE explicit DaemonComputerUsageDataCollector(QObject* parent = nullptr);
    ~DaemonComputerUsageDataCollector() override;

    // Tests measure on a clock of their own; the system's by default. Not owned.
    void setClock(const MeasuringClock* clock);

    // Starts a period at once, which counts only when input comes before the first tick; from
    // then on the input of each minute decides.
    void start() override;
    // Stores what is pending first.
    void stop() override;

    // The minute's look at the input.
    void updateDatabaseTimer();
    void beginUsage();
    void endUsage();
    // Stores the closed periods, and the running one up to now. False when they could not be
    // stored; they are then kept for the next time.
    bool updateDatabase();

    void workspaceWillSleep();
    void workspaceDidWake();
    void systemClockDidChangeNotification();

    bool isUsing() const { return m_beginUsageDate.isValid(); }
    const QList<Usage>& pendingUsages() const { return m_usages; }

private:
    // Whether the pointer moved or a key was pressed since the last tick looked.
    bool inputSinceLastTick() const;
    // Confirms the period from start once input shows; true while it still waits.
    bool periodStillAwaitsInput();
    void dropPeriodWithoutInput();
    bool storePending();
    bool store(const QList<Usage>& usages);
    bool storeUsages(const QList<Usage>& usages, Diary& diary);

    const MeasuringClock* m_clock;
    std::shared_ptr<sys::InputActivity> m_input;
    std::shared_ptr<sys::ApplicationWorkspace> m_workspace;
    QPointF m_lastMouseLocation;
    quint32 m_lastKeyDownCount = 0;
    QDateTime m_beginUsageDate;
    quint32 m_beginTicks = 0;
    bool m_periodAwaitsInput = false;
    QList<Usage> m_usages;
    QTimer m_updateDatabaseTimer;
};
