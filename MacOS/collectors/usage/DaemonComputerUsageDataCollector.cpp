#include "DaemonComputerUsageDataCollector.h"

#include "Core/dates/ClockChangeTracker.h"
#include "Core/dates/DateAdditions.h"
#include "Core/dates/DateSplitting.h"
#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "MacOS/collectors/framework/MeasuringClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/ApplicationWorkspace.h"
#include "platform/system/InputActivity.h"

DaemonComputerUsageDataCollector::DaemonComputerUsageDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
    , m_clock(&MeasuringClock::system())
{
    m_updateDatabaseTimer.setInterval(tickIntervalMilliseconds);
    connect(&m_updateDatabaseTimer, &QTimer::timeout, this, [this] { updateDatabaseTimer(); });
}

DaemonComputerUsageDataCollector::~DaemonComputerUsageDataCollector()
{
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void DaemonComputerUsageDataCollector::setClock(const MeasuringClock* clock)
{
    m_clock = clock ? clock : &MeasuringClock::system();
}

void DaemonComputerUsageDataCollector::start()
{
    DaemonDataCollector::start();
    m_workspace = sys::ApplicationWorkspace::shared();
    m_input = sys::InputActivity::shared();
    if (!m_input)
        error(QStringLiteral("the desktop tells nothing about input; only the minute after each wake is counted"));
    m_lastMouseLocation = m_input ? m_input->mouseLocation() : QPointF();
    m_lastKeyDownCount = m_input ? m_input->keyDownCount() : 0;
    m_beginUsageDate = QDateTime();
    m_usages.clear();
    m_updateDatabaseTimer.start();
    if (m_workspace) {
        connect(m_workspace.get(), &sys::ApplicationWorkspace::willSleep, this, &DaemonComputerUsageDataCollector::workspaceWillSleep);
        connect(m_workspace.get(), &sys::ApplicationWorkspace::didWake, this, &DaemonComputerUsageDataCollector::workspaceDidWake);
    }
    foundation::NotificationCenter::defaultCenter().addObserver(this, ClockChangeTracker::systemClockDidChangeNotification, nullptr,
                                                                 [this](const foundation::Notification&) { systemClockDidChangeNotification(); });
    // Someone may be at the computer as it starts, but only input shows it: the period runs from
    // now and is kept once input comes within its first minute.
    beginUsage();
    m_periodAwaitsInput = true;
}

void DaemonComputerUsageDataCollector::stop()
{
    if (isStarted())
        updateDatabase();
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_workspace)
        m_workspace->disconnect(this);
    m_updateDatabaseTimer.stop();
    m_beginUsageDate = QDateTime();
    m_periodAwaitsInput = false;
    m_usages.clear();
    m_workspace.reset();
    m_input.reset();
    DaemonDataCollector::stop();
}

bool DaemonComputerUsageDataCollector::inputSinceLastTick() const
{
    return m_input && (m_input->mouseLocation() != m_lastMouseLocation || m_input->keyDownCount() != m_lastKeyDownCount);
}

bool DaemonComputerUsageDataCollector::periodStillAwaitsInput()
{
    if (m_periodAwaitsInput && inputSinceLastTick())
        m_periodAwaitsInput = false;
    return m_periodAwaitsInput;
}

void DaemonComputerUsageDataCollector::dropPeriodWithoutInput()
{
    m_beginUsageDate = QDateTime();
    m_periodAwaitsInput = false;
}

void DaemonComputerUsageDataCollector::updateDatabaseTimer()
{
    const bool used = inputSinceLastTick();
    if (m_input) {
        m_lastMouseLocation = m_input->mouseLocation();
        m_lastKeyDownCount = m_input->keyDownCount();
    }
    if (!used && m_periodAwaitsInput)
        dropPeriodWithoutInput();
    m_periodAwaitsInput = false;
    if (used) {
        updateDatabase();
        beginUsage();
    } else {
        endUsage();
        updateDatabase();
    }
}

void DaemonComputerUsageDataCollector::beginUsage()
{
    if (isUsing())
        return;
    m_beginUsageDate = m_clock->currentDiaryDate();
    m_beginTicks = m_clock->tickCount();
}

void DaemonComputerUsageDataCollector::endUsage()
{
    if (!isUsing())
        return;
    // The length comes from the tick counter, so that setting the clock neither stretches nor
    // shrinks the period.
    const double elapsed = m_clock->secondsSince(m_beginTicks);
    m_usages.append({m_beginUsageDate, DateAdditions::dateByAddingTimeInterval(m_beginUsageDate, elapsed)});
    m_beginUsageDate = QDateTime();
}

bool DaemonComputerUsageDataCollector::updateDatabase()
{
    // Until input confirms it, the period from start is neither stored nor cut.
    if (isUsing() && periodStillAwaitsInput())
        return storePending();
    const bool wasUsing = isUsing();
    endUsage();
    const QList<Usage> usages = std::exchange(m_usages, {});
    if (wasUsing)
        beginUsage();
    return store(usages);
}

bool DaemonComputerUsageDataCollector::storePending()
{
    return store(std::exchange(m_usages, {}));
}

bool DaemonComputerUsageDataCollector::store(const QList<Usage>& usages)
{
    if (usages.isEmpty())
        return true;
    const bool stored = DaemonDataCollector::updateDatabase([this, &usages](Diary& diary) { return storeUsages(usages, diary); },
        [this](const std::exception& raised) { error(QStringLiteral("error updating database: %@"), describeCaughtException(raised)); });
    // Periods that could not be stored wait for the next time, before those measured since.
    if (!stored)
        m_usages = usages + m_usages;
    return stored;
}

bool DaemonComputerUsageDataCollector::storeUsages(const QList<Usage>& usages, Diary& diary)
{
    for (const Usage& usage : usages) {
        if (!isDateAcceptable(usage.begin))
            continue;
        const double length = double(usage.begin.msecsTo(usage.end)) / 1000.0;
        if (length <= 0)
            continue;
        // A use across midnight counts on each day it touches.
        for (const DateSplitting::DayRange& piece : DateSplitting::rangesForDaysInRange(usage.begin, usage.end)) {
            Day* day = diary.dayWithDate(piece.from);
            if (!day)
                throwError(QStringLiteral("unable to get the day of %@"), piece.from);
            auto* item = ComputerUsageElementItem::insert(diary.managedObjectContext());
            item->setBeginDate(piece.from);
            item->setEndDate(piece.to);
            item->setElement(day->computerUsageElement());
            info(foundation::format(QStringLiteral("used from '%@' to '%@' (for %d seconds)"), usage.begin, usage.end, int(length)));
        }
    }
    return true;
}

void DaemonComputerUsageDataCollector::workspaceWillSleep()
{
    info(QStringLiteral("workspaceWillSleep"));
    if (isUsing() && periodStillAwaitsInput())
        dropPeriodWithoutInput();
    endUsage();
}

void DaemonComputerUsageDataCollector::workspaceDidWake()
{
    info(QStringLiteral("workspaceDidWake"));
    beginUsage();
}

void DaemonComputerUsageDataCollector::systemClockDidChangeNotification()
{
    updateDatabase();
}
