#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Runs long work on the main thread in short turns of its event loop, so that windows stay
// responsive and the program can quit between any two turns. The work does what fits before
// the deadline it is handed (at least one step, so that it always moves on) and tells whether
// more is left.
class MacJournalTurns : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultTurnLength{5};

    using Turn = std::function<bool(const QDeadlineTimer& deadline)>;

    explicit MacJournalTurns(QObject* parent = nullptr);

    // The first turn runs at the next turn of the event loop.
    void start(Turn turn);
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    // How long a turn may work; 0 makes each turn one step.
    void setTurnLength(std::chrono::milliseconds length) { m_turnLength = length; }
    std::chrono::milliseconds turnLength() const { return m_turnLength; }

private:
    void runTurn();

    QTimer m_timer;
    Turn m_turn;
    std::chrono::milliseconds m_turnLength = defaultTurnLength;
};
