#pragma once

#include "FrontAppSwitchedDetector.h"

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class MeasuringClock;

namespace sys {
class ApplicationWorkspace;
struct RunningApplication;
} // namespace sys

// The collector of the applications-usage kind: it measures how long each application runs
// and how long it is in front, without touching the diary, and every two minutes (and when the
// clock changes, and at the stop) adds what it measured to the day items, split at midnight.
// Main thread.
class DaemonApplicationsDataCollector : public DaemonDataCollector, public FrontAppSwitchedDetectorCallback {
    Q_OBJECT
public:
    enum class MeasurementType { Launched, Active };
    struct Measurement {
        QString bundleIdentifier;
        QString name;
        QString path;
        MeasurementType type = MeasurementType::Launched;
        QDateTime from;
        quint32 fromTickCount = 0;
        QDateTime to;
    };

    static inline const QString excludedApplicationsKey = QStringLiteral("ExcludedApplicationsV3");
    static inline const QString bundleIdKey = QStringLiteral("BundleID");
    static inline const QString hideKey = QStringLiteral("Hide");
    static inline const QString ignoreKey = QStringLiteral("Ignore");
    static constexpr int updateIntervalMilliseconds = 120 * 1000;

    Q_INVOKABLE explicit DaemonApplicationsDataCollector(QObject* parent = nullptr);
    ~DaemonApplicationsDataCollector() override;

    // Tests measure on a clock of their own; the system's by default. Not owned.
    void setClock(const MeasuringClock* clock);

    void start() override;
    // Stores everything measured so far first.
    void stop() override;

    // Brings the measurements in line with the running and front applications.
    void updateCache();
    // Closes every measurement, opens the current ones afresh and stores the closed ones.
    // False when they could not be stored; they then wait for the next time.
    bool updateDatabase();

    void frontAppSwitched(FrontAppSwitchedDetector* detector) override;
    void workspaceSessionDidBecomeActiveNotification();
    void workspaceSessionDidResignActiveNotification();
    void workspaceWillSleepNotification();
    void workspaceDidWakeNotification();
    void systemClockDidChangeNotification();

    const QSet<QString>& bundleIDsToIgnore() const { return m_bundleIDsToIgnore; }
    // The measurement of the application in front, if one is running.
    std::optional<Measurement> currentActiveApplication() const { return m_currentActiveApplication; }
    QList<QString> measuredApplications() const { return m_cachedApplications.keys(); }

private:
    void startMeasureTimeForApp(Measurement& measurement) const;
    void stopMeasureTimeForApp(Measurement& measurement) const;
    void excludedApplicationsChanged();
    bool storeMeasurements(const QList<Measurement>& measurements, Diary& diary);

    const MeasuringClock* m_clock;
    std::shared_ptr<sys::ApplicationWorkspace> m_workspace;
    QTimer m_updateDatabaseTimer;
    QHash<QString, Measurement> m_cachedApplications;
    QList<Measurement> m_terminatedApplications;
    std::optional<Measurement> m_currentActiveApplication;
    QList<Measurement> m_activeApplicationHistory;
    // Measured but not stored, because storing failed.
    QList<Measurement> m_unstored;
    bool m_registeredWithDetector = false;
    bool m_computerSleeping = false;
    bool m_userSessionInactive = false;
    QSet<QString> m_bundleIDsToIgnore;
    QMetaObject::Connection m_configurationObservation;
};
