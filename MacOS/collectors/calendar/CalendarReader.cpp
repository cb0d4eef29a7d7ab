#include "CalendarReader.h"

#include "platform/sources/CalendarChangeWatch.h"

class CalendarReader::Watch {
public:
    std::unique_ptr<sources::CalendarChangeWatch> changes;
};

CalendarReader::CalendarReader(QObject* parent)
    : QObject(parent)
{
}

CalendarReader::~CalendarReader()
{
    stop();
}

void CalendarReader::start()
{
    if (m_thread)
        return;
    m_thread = RunLoopThread::threadWithRunLoop();
    m_delivery.open();
    m_watch = std::make_shared<Watch>();
    m_thread->perform([this, watch = m_watch, latency = m_watchLatency] {
        watch->changes = std::make_unique<sources::CalendarChangeWatch>();
        if (latency)
            watch->changes->setLatency(*latency);
        QObject::connect(watch->changes.get(), &sources::CalendarChangeWatch::eventsChangedExternally, watch->changes.get(),
            [this](const QStringList& deleted) { m_delivery.deliver([this, deleted] { Q_EMIT eventsChangedExternally(deleted); }); });
        // The first look at every calendar happens here, not on the main thread.
        watch->changes->start();
    });
}

void CalendarReader::stop()
{
    if (!m_thread)
        return;
    m_delivery.close();
    // The watch ends on its own thread, before the thread's loop does.
    m_thread->perform([watch = m_watch] { watch->changes.reset(); });
    m_thread->stopLoop();
    m_thread.reset();
    m_watch.reset();
}

void CalendarReader::read(const QList<CalendarItem>& items, const QDateTime& tomorrow, Done done)
{
    if (!m_thread)
        return;
    m_thread->perform([this, items, tomorrow, done = std::move(done)] {
        const QList<sources::Calendar> calendars = sources::CalendarStore::calendars();
        QList<CalendarEventRead> events;
        events.reserve(items.size());
        for (const CalendarItem& item : items)
            events.append(CalendarEventRead::read(item, tomorrow, calendars, *this));
        m_delivery.deliver([done, events] { done(events); });
    });
}
