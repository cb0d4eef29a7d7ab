#include "MainThreadTurns.h"

#include <algorithm>

namespace benchdiary {

namespace {

constexpr std::array<int, 6> bucketBoundsMs{5, 10, 20, 50, 100, 200};

} // namespace

MainThreadTurns::MainThreadTurns()
{
    m_timer.setInterval(0);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void MainThreadTurns::start()
{
    m_longestNs = 0;
    m_turns = 0;
    m_longTurns = 0;
    m_buckets.fill(0);
    m_sinceLastTick.start();
    m_timer.start();
}

void MainThreadTurns::stop()
{
    tick();
    m_timer.stop();
}

void MainThreadTurns::tick()
{
    const qint64 turn = m_sinceLastTick.nsecsElapsed();
    m_longestNs = std::max(m_longestNs, turn);
    if (turn > 50'000'000)
        ++m_longTurns;
    const auto bound = std::find_if(bucketBoundsMs.begin(), bucketBoundsMs.end(), [turn](int ms) { return turn <= qint64(ms) * 1'000'000; });
    ++m_buckets[std::size_t(bound - bucketBoundsMs.begin())];
    m_sinceLastTick.restart();
    ++m_turns;
}

std::map<std::string, double> MainThreadTurns::histogram() const
{
    std::map<std::string, double> counts;
    int lower = 0;
    for (std::size_t bucket = 0; bucket < m_buckets.size(); ++bucket) {
        const std::string name = bucket < bucketBoundsMs.size()
            ? "turns " + std::to_string(lower) + "-" + std::to_string(bucketBoundsMs[bucket]) + " ms"
            : "turns over " + std::to_string(lower) + " ms";
        counts[name] = double(m_buckets[bucket]);
        if (bucket < bucketBoundsMs.size())
            lower = bucketBoundsMs[bucket];
    }
    return counts;
}

} // namespace benchdiary
