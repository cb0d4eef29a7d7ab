#pragma once

#include <QObject>

#include <memory>

class CollectorManagement;
class Diary;
class LoggingAdditions;

// The collector manager of the process that holds the store ("DaemonDataCollectorManager"),
// when the program has one: made for the diary and started, then stopped and disposed.
class RunningCollectors {
public:
    RunningCollectors() = default;
    ~RunningCollectors();
    RunningCollectors(const RunningCollectors&) = delete;
    RunningCollectors& operator=(const RunningCollectors&) = delete;

    // Nothing when the program has no collector manager; a manager that cannot be set up for
    // the diary is logged for the owner and dropped.
    void start(Diary* diary, const LoggingAdditions& owner);
    void stop();

    bool isRunning() const { return m_manager != nullptr; }
    QObject* manager() const { return m_object.get(); }

private:
    std::unique_ptr<QObject> m_object;
    CollectorManagement* m_manager = nullptr;
};
