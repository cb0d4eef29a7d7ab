#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace store {
class Context;
}

// Saves the store's context shortly after it changes: the first change after a save arms a
// one-shot timer that later changes neither restart nor postpone; any save cancels it. A save
// that fails (a full disk) is tried again by itself, less often the longer it keeps failing,
// until one succeeds.
class DiaryDatabaseAutosaver : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds saveDelay{2000};
    static constexpr std::chrono::milliseconds longestRetryDelay{60000};

    explicit DiaryDatabaseAutosaver(store::Context* context, QObject* parent = nullptr);
    ~DiaryDatabaseAutosaver() override;

    bool isSavePending() const { return m_timer.isActive(); }
    // How long the pending save waits.
    std::chrono::milliseconds pendingDelay() const { return m_timer.intervalAsDuration(); }

    // Stops observing and cancels a pending save.
    void dispose() override;

private:
    void contextChanged();
    void contextSaved();
    void tick();

    QPointer<store::Context> m_context;
    QTimer m_timer;
    int m_failedSaves = 0;
};
