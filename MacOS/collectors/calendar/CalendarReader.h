#pragma once

#include "CalendarEventRead.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/threads/DeliveryChannel.h"
#include "Core/threads/RunLoopThread.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The calendar collector's access to the calendars, on a thread of its own: it reads the events
// that batches name and watches the calendars for deleted events, so that the main thread never
// waits for a calendar file, however large. Its results come to the thread that made it; none
// come once it has stopped, and stopping cuts short what is being read.
class CalendarReader : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    using Done = std::function<void(const QList<CalendarEventRead>& events)>;

    explicit CalendarReader(QObject* parent = nullptr);
    ~CalendarReader() override;

    // Before start: how quickly changes of the calendar files are seen.
    void setWatchLatency(std::chrono::milliseconds latency) { m_watchLatency = latency; }

    void start();
    void stop();
    bool isStarted() const { return bool(m_thread); }

    // Reads the events up to tomorrow (a diary date); `done` follows on this object's thread.
    // Reads follow each other in the order asked.
    void read(const QList<CalendarItem>& items, const QDateTime& tomorrow, Done done);

    QString description() const override { return QStringLiteral("CalendarReader"); }

Q_SIGNALS:
    // The calendars lost these events.
    void eventsChangedExternally(const QStringList& deletedUIDs);

private:
    class Watch;

    std::optional<std::chrono::milliseconds> m_watchLatency;
    std::shared_ptr<RunLoopThread> m_thread;
    DeliveryChannel m_delivery;
    // Made, used and ended on the reader's thread only.
    std::shared_ptr<Watch> m_watch;
};
