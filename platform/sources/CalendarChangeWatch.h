#pragma once

#include "platform/system/DirectoryWatch.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

namespace sources {

// The calendar store's change notice: watches the calendar folders of the settings and tells
// which events were deleted from them. A folder that is missing for a while (an unmounted
// disk) deletes nothing. Lives on the thread that made it.
class CalendarChangeWatch : public QObject, private sys::DirectoryWatchDelegate {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultRescanInterval{60000};

    explicit CalendarChangeWatch(QObject* parent = nullptr);
    ~CalendarChangeWatch() override;

    void setLatency(std::chrono::milliseconds latency) { m_latency = latency; }
    void setRescanInterval(std::chrono::milliseconds interval) { m_rescanTimer.setInterval(interval); }

    // Notes the events there are now; deletions from then on are told.
    void start();
    void stop();
    bool isStarted() const { return m_started; }

    // Looks at the calendars now.
    void rescan();

Q_SIGNALS:
    void eventsChangedExternally(const QStringList& deletedUIDs);

private:
    void directoryWatch(sys::DirectoryWatch& watch, const QString& path) override;
    void watchRoots(const QStringList& roots);
    // The UIDs of each configured folder or file that is there now.
    static QHash<QString, QSet<QString>> currentUIDs(const QStringList& roots);

    bool m_started = false;
    QHash<QString, QSet<QString>> m_uidsByRoot;
    std::vector<std::unique_ptr<sys::DirectoryWatch>> m_watches;
    std::chrono::milliseconds m_latency = sys::DirectoryWatch::defaultLatency;
    QTimer m_rescanTimer;
};

} // namespace sources
