#include "DiagramTimers.h"

#include "platform/foundation/ReplaceableInstance.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

class EventLoopTimers final : public DiagramTimers {
public:
    EventLoopTimers() { m_clock.start(); }

    double now() const override { return double(m_clock.nsecsElapsed()) / 1e9; }

    std::unique_ptr<Repeating> repeat(double intervalSeconds, std::function<void()> tick) override
    {
        auto handle = std::make_unique<TimerHandle>();
        handle->timer->setInterval(int(intervalSeconds * 1000 + 0.5));
        handle->timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(handle->timer, &QTimer::timeout, std::move(tick));
        handle->timer->start();
        return handle;
    }

private:
    struct TimerHandle final : Repeating {
        QTimer* timer = new QTimer;
        // Often stopped from inside its own tick: the timer goes once that has returned.
        ~TimerHandle() override
        {
            timer->stop();
            QObject::disconnect(timer, nullptr, nullptr, nullptr);
            timer->deleteLater();
        }
    };

    QElapsedTimer m_clock;
};

foundation::ReplaceableInstance<DiagramTimers>& instance()
{
    static foundation::ReplaceableInstance<DiagramTimers> timers([] { return std::make_shared<EventLoopTimers>(); });
    return timers;
}

} // namespace

DiagramTimers::Repeating::~Repeating() = default;

DiagramTimers::~DiagramTimers() = default;

std::shared_ptr<DiagramTimers> DiagramTimers::shared()
{
    return instance().get();
}

void DiagramTimers::replaceShared(std::shared_ptr<DiagramTimers> timers)
{
    instance().replace(std::move(timers));
}

class ManualDiagramTimers::Handle final : public Repeating {
public:
    Handle(std::weak_ptr<std::vector<Entry>> entries, int id) : m_entries(std::move(entries)), m_id(id) {}
    ~Handle() override
    {
        if (const auto entries = m_entries.lock())
            std::erase_if(*entries, [this](const Entry& entry) { return entry.id == m_id; });
    }

private:
    std::weak_ptr<std::vector<Entry>> m_entries;
    int m_id;
};

std::unique_ptr<DiagramTimers::Repeating> ManualDiagramTimers::repeat(double intervalSeconds, std::function<void()> tick)
{
    const int id = m_nextId++;
    m_entries->push_back({id, intervalSeconds, m_now + intervalSeconds, std::move(tick)});
    return std::make_unique<Handle>(m_entries, id);
}

void ManualDiagramTimers::advance(double seconds)
{
    const double target = m_now + seconds;
    // A small allowance so that ticks at 0.1-second steps fall due although the sums round.
    const double until = target + 1e-9;
    for (;;) {
        auto next = std::min_element(m_entries->begin(), m_entries->end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
        if (next == m_entries->end() || next->due > until)
            break;
        m_now = std::max(m_now, next->due);
        next->due += next->interval;
        // The tick may stop this timer or start others.
        const std::function<void()> tick = next->tick;
        tick();
    }
    m_now = std::max(m_now, target);
}

int ManualDiagramTimers::runningTimers() const
{
    return int(m_entries->size());
}
