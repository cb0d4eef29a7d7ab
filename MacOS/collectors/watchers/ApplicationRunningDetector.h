#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

// Whether the program that plays the part of an application (named by its bundle identifier)
// runs: one of our user's processes runs its executable. The process list is looked at when
// started and then at an interval; a change is announced once. Main thread only.
class ApplicationRunningDetector : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
public:
    static constexpr std::chrono::milliseconds defaultInterval{5000};

    explicit ApplicationRunningDetector(QString bundleID, QObject* parent = nullptr);
    ~ApplicationRunningDetector() override;

    const QString& bundleID() const { return m_bundleID; }
    // Current only while started.
    bool isRunning() const { return m_isRunning; }
    bool isStarted() const { return m_started; }
    void setInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }

    void start();
    void stop();
    void dispose() override;

    // Looks at the process list now.
    void update();

Q_SIGNALS:
    void isRunningChanged(bool running);

private:
    QString m_bundleID;
    bool m_started = false;
    bool m_isRunning = false;
    QTimer m_timer;
};
