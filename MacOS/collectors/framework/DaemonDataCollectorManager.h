#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "platform/foundation/Disposable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <vector>

class DaemonDataCollector;
class Diary;
class ElementInfo;

namespace sys {
struct DistributedNotification;
}

// The collectors of the process that holds the diary: one for each entry of the page layout
// whose kind has a collector class in this program, kept in step as the layout changes, and
// the receiver of the messages that the agent's status menu sends them. Main thread only.
class DaemonDataCollectorManager : public QObject,
                                   public LoggingAdditions,
                                   public foundation::Disposable,
                                   public DiaryInitializable,
                                   public CollectorManagement {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DaemonDataCollectorManager(QObject* parent = nullptr);
    ~DaemonDataCollectorManager() override;

    // Makes the collectors of the layout (not started) and begins to follow the layout and the
    // status menu's messages. The diary must stay loaded until the manager is disposed.
    bool initWithDiary(Diary* diary) override;

    Diary* diaryForMakingChanges() const { return m_diary; }

    // Makes collectors for new layout entries before it stops those of entries that went.
    void updateCollectors();
    void start() override;
    void stop() override;
    bool isStarted() const { return m_started; }

    // The collectors in the order of the layout.
    QList<DaemonDataCollector*> collectors() const;

    // Hands a message of our agent's status menu to the collectors of its kind; other senders
    // and messages of another shape are logged and dropped.
    void menuBarMessageNotification(const sys::DistributedNotification& notification);

    // Ends both observations; the collectors are neither stopped nor disposed.
    void dispose() override;

private:
    struct Entry {
        QVariant layoutEntry;
        DaemonDataCollector* collector;
    };

    DaemonDataCollector* makeCollector(ElementInfo* info);
    // Starts or stops it, logging what that raises.
    void switchCollector(DaemonDataCollector* collector, bool on);
    void defaultElementsChanged(const QString& property);

    Diary* m_diary = nullptr;
    std::vector<Entry> m_collectors;
    bool m_started = false;
    bool m_observing = false;
    QMetaObject::Connection m_layoutObservation;
};
