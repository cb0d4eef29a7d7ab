#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <map>
#include <string>

namespace benchdiary {

// The longest stretch the main thread spent without coming back to its event loop while work
// ran: a zero timer fires at every turn, so the longest gap between two of its firings is the
// longest turn, as a window would feel it.
class MainThreadTurns : public QObject {
public:
    MainThreadTurns();

    void start();
    void stop();

    // In milliseconds, over the turns since the last start.
    double longestMs() const { return double(m_longestNs) / 1e6; }
    qint64 turns() const { return m_turns; }
    // How many of them took longer than a window may (50 ms).
    qint64 longTurns() const { return m_longTurns; }
    // How many turns took how long: for each bucket ("turns 10-20 ms", ...) its count, as
    // benchmark counters take them.
    std::map<std::string, double> histogram() const;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceLastTick;
    qint64 m_longestNs = 0;
    qint64 m_turns = 0;
    qint64 m_longTurns = 0;
    // Upper bounds in ms: 5, 10, 20, 50, 100, 200, and above.
    std::array<qint64, 7> m_buckets{};
};

} // namespace benchdiary
