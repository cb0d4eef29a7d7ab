#include "DaemonApplicationsDataCollector.h"

#include "Core/dates/ClockChangeTracker.h"
#include "Core/dates/DateAdditions.h"
#include "Core/dates/DateSplitting.h"
#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "MacOS/collectors/framework/MeasuringClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/ApplicationWorkspace.h"

namespace {

// The file manager is measured, but hidden from the page, unless the user says otherwise.
QVariantList defaultExcludedApplications()
{
    return {QVariantMap{{DaemonApplicationsDataCollector::bundleIdKey, QStringLiteral("com.apple.finder")},
                        {DaemonApplicationsDataCollector::hideKey, true},
                        {DaemonApplicationsDataCollector::ignoreKey, false}}};
}

} // namespace

DaemonApplicationsDataCollector::DaemonApplicationsDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
    , m_clock(&MeasuringClock::system())
{
    m_updateDatabaseTimer.setInterval(updateIntervalMilliseconds);
    connect(&m_updateDatabaseTimer, &QTimer::timeout, this, [this] { updateDatabase(); });
}

DaemonApplicationsDataCollector::~DaemonApplicationsDataCollector()
{
    if (m_registeredWithDetector)
        FrontAppSwitchedDetector::detector().unregisterCallback(this);
}

void DaemonApplicationsDataCollector::setClock(const MeasuringClock* clock)
{
    m_clock = clock ? clock : &MeasuringClock::system();
}

void DaemonApplicationsDataCollector::start()
{
    DaemonDataCollector::start();
    m_updateDatabaseTimer.start();
    m_workspace = sys::ApplicationWorkspace::shared();
    if (m_workspace) {
        if (!m_workspace->knowsActiveApplication())
            error(QStringLiteral("the desktop does not tell which application is in front; only running times are measured"));
        sys::ApplicationWorkspace* workspace = m_workspace.get();
        connect(workspace, &sys::ApplicationWorkspace::applicationsChanged, this, &DaemonApplicationsDataCollector::updateCache);
        connect(workspace, &sys::ApplicationWorkspace::willSleep, this, &DaemonApplicationsDataCollector::workspaceWillSleepNotification);
        connect(workspace, &sys::ApplicationWorkspace::didWake, this, &DaemonApplicationsDataCollector::workspaceDidWakeNotification);
        connect(workspace, &sys::ApplicationWorkspace::sessionDidBecomeActive, this,
                &DaemonApplicationsDataCollector::workspaceSessionDidBecomeActiveNotification);
        connect(workspace, &sys::ApplicationWorkspace::sessionDidResignActive, this,
                &DaemonApplicationsDataCollector::workspaceSessionDidResignActiveNotification);
    }
    foundation::NotificationCenter::defaultCenter().addObserver(this, ClockChangeTracker::systemClockDidChangeNotification, nullptr,
                                                                 [this](const foundation::Notification&) { systemClockDidChangeNotification(); });
    m_cachedApplications.clear();
    m_terminatedApplications.clear();
    m_activeApplicationHistory.clear();
    m_currentActiveApplication.reset();
    FrontAppSwitchedDetector::detector().registerCallback(this);
    m_registeredWithDetector = true;
    if (configuration())
        m_configurationObservation = connect(configuration(), &ConfigurationNode::valueChanged, this, [this](const QString& property) {
            if (property == excludedApplicationsKey)
                excludedApplicationsChanged();
        });
    excludedApplicationsChanged();
}

void DaemonApplicationsDataCollector::stop()
{
    if (m_registeredWithDetector) {
        FrontAppSwitchedDetector::detector().unregisterCallback(this);
        m_registeredWithDetector = false;
    }
    if (isStarted())
        updateDatabase();
    disconnect(m_configurationObservation);
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_workspace)
        m_workspace->disconnect(this);
    m_workspace.reset();
    m_cachedApplications.clear();
    m_currentActiveApplication.reset();
    m_updateDatabaseTimer.stop();
    DaemonDataCollector::stop();
}

void DaemonApplicationsDataCollector::excludedApplicationsChanged()
{
    m_bundleIDsToIgnore.clear();
    const QVariant stored = configuration() ? configuration()->value(excludedApplicationsKey) : QVariant();
    const QVariantList entries = stored.isValid() ? stored.toList() : defaultExcludedApplications();
    for (const QVariant& entry : entries) {
        const QVariantMap map = entry.toMap();
        if (foundation::variantToBool(map.value(ignoreKey)))
            m_bundleIDsToIgnore.insert(map.value(bundleIdKey).toString());
    }
    info(QStringLiteral("ignore list changed"));
    updateCache();
}

void DaemonApplicationsDataCollector::startMeasureTimeForApp(Measurement& measurement) const
{
    measurement.from = m_clock->currentDiaryDate();
    measurement.fromTickCount = m_clock->tickCount();
}

void DaemonApplicationsDataCollector::stopMeasureTimeForApp(Measurement& measurement) const
{
    // The length comes from the tick counter, so that clock changes do not distort it.
    measurement.to = DateAdditions::dateByAddingTimeInterval(measurement.from, m_clock->secondsSince(measurement.fromTickCount));
}

void DaemonApplicationsDataCollector::updateCache()
{
    QList<sys::RunningApplication> running;
    std::optional<sys::RunningApplication> front;
    if (!m_userSessionInactive && !m_computerSleeping && m_workspace) {
        running = m_workspace->launchedApplications();
        front = m_workspace->activeApplication();
    }

    QSet<QString> gone(m_cachedApplications.keyBegin(), m_cachedApplications.keyEnd());
    for (const sys::RunningApplication& application : running) {
        if (application.bundleIdentifier.isEmpty() || application.name.isEmpty() || application.path.isEmpty())
            continue;
        if (m_bundleIDsToIgnore.contains(application.bundleIdentifier))
            continue;
        if (m_cachedApplications.contains(application.bundleIdentifier)) {
            gone.remove(application.bundleIdentifier);
            continue;
        }
        Measurement measurement{application.bundleIdentifier, application.name, application.path, MeasurementType::Launched, {}, 0, {}};
        startMeasureTimeForApp(measurement);
        m_cachedApplications.insert(application.bundleIdentifier, measurement);
    }

    QString frontIdentifier;
    if (front && !m_bundleIDsToIgnore.contains(front->bundleIdentifier))
        frontIdentifier = front->bundleIdentifier;

    if (m_currentActiveApplication && (frontIdentifier.isEmpty() || frontIdentifier != m_currentActiveApplication->bundleIdentifier)) {
        stopMeasureTimeForApp(*m_currentActiveApplication);
        m_activeApplicationHistory.append(*m_currentActiveApplication);
        log(QStringLiteral("'%@' inactive"), m_currentActiveApplication->bundleIdentifier);
        m_currentActiveApplication.reset();
    }
    // A front application that is not among the launched ones is not measured.
    if (!frontIdentifier.isEmpty() && !m_currentActiveApplication && m_cachedApplications.contains(frontIdentifier)) {
        const Measurement& launched = m_cachedApplications[frontIdentifier];
        Measurement active{frontIdentifier, launched.name, launched.path, MeasurementType::Active, {}, 0, {}};
        startMeasureTimeForApp(active);
        m_currentActiveApplication = active;
        log(QStringLiteral("'%@' active"), frontIdentifier);
    }

    for (const QString& identifier : gone) {
        Measurement measurement = m_cachedApplications.take(identifier);
        stopMeasureTimeForApp(measurement);
        m_terminatedApplications.append(measurement);
    }
}

bool DaemonApplicationsDataCollector::updateDatabase()
{
    updateCache();
    QList<Measurement> measurements = std::exchange(m_unstored, {});
    for (Measurement measurement : std::as_const(m_cachedApplications)) {
        stopMeasureTimeForApp(measurement);
        measurements.append(measurement);
    }
    measurements.append(m_terminatedApplications);
    if (m_currentActiveApplication) {
        stopMeasureTimeForApp(*m_currentActiveApplication);
        measurements.append(*m_currentActiveApplication);
    }
    measurements.append(m_activeApplicationHistory);
    m_cachedApplications.clear();
    m_terminatedApplications.clear();
    m_currentActiveApplication.reset();
    m_activeApplicationHistory.clear();
    updateCache();

    if (measurements.isEmpty())
        return true;
    const bool stored = DaemonDataCollector::updateDatabase(
        [this, &measurements](Diary& diary) { return storeMeasurements(measurements, diary); },
        [this](const std::exception& raised) { error(QStringLiteral("exception: %@"), describeCaughtException(raised)); });
    // What could not be stored is tried again with the next batch.
    if (!stored)
        m_unstored = measurements;
    return stored;
}

bool DaemonApplicationsDataCollector::storeMeasurements(const QList<Measurement>& measurements, Diary& diary)
{
    QHash<QDateTime, ApplicationsUsageElement*> elements;
    for (const Measurement& measurement : measurements) {
        Application* application = Application::applicationWithBundleID(&diary, measurement.bundleIdentifier, measurement.name);
        for (const DateSplitting::DayRange& range : DateSplitting::rangesForDaysInRange(measurement.from, measurement.to)) {
            ApplicationsUsageElement* element = elements.value(range.from);
            if (!element) {
                Day* day = diary.dayWithDate(range.from);
                if (!day)
                    throwError(QStringLiteral("unable to get the day of %@"), range.from);
                element = day->applicationsUsageElement();
                elements.insert(range.from, element);
            }
            ApplicationsUsageElementItem* item = element->itemForApplication(application);
            if (measurement.type == MeasurementType::Launched)
                item->addLaunchedSeconds(range.duration);
            else
                item->addActiveSeconds(range.duration);
        }
    }
    return true;
}

void DaemonApplicationsDataCollector::frontAppSwitched(FrontAppSwitchedDetector*)
{
    updateCache();
}

void DaemonApplicationsDataCollector::workspaceSessionDidBecomeActiveNotification()
{
    info(QStringLiteral("workspaceSessionDidBecomeActiveNotification"));
    m_userSessionInactive = false;
    updateCache();
}

void DaemonApplicationsDataCollector::workspaceSessionDidResignActiveNotification()
{
    info(QStringLiteral("workspaceSessionDidResignActiveNotification"));
    m_userSessionInactive = true;
    updateCache();
}

void DaemonApplicationsDataCollector::workspaceWillSleepNotification()
{
    info(QStringLiteral("workspaceWillSleepNotification"));
    // The mark comes after the update: the measurements go on through the sleep, and the tick
    // counter, which stands still while the machine sleeps, keeps the sleep out of them.
    updateCache();
    m_computerSleeping = true;
}

void DaemonApplicationsDataCollector::workspaceDidWakeNotification()
{
    info(QStringLiteral("workspaceDidWakeNotification"));
    m_computerSleeping = false;
    updateCache();
}

void DaemonApplicationsDataCollector::systemClockDidChangeNotification()
{
    updateDatabase();
}
