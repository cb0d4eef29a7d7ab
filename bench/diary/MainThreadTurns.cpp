#include "MainThreadTurns.h"

#include <algorithm>

namespace benchdiary {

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
    m_sinceLastTick.restart();
    ++m_turns;
}

} // namespace benchdiary
