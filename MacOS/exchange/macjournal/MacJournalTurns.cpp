#include "MacJournalTurns.h"

MacJournalTurns::MacJournalTurns(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &MacJournalTurns::runTurn);
}

void MacJournalTurns::start(Turn turn)
{
    m_turn = std::move(turn);
    m_timer.start();
}

void MacJournalTurns::stop()
{
    m_timer.stop();
    m_turn = {};
}

void MacJournalTurns::runTurn()
{
    // The turn may stop the run, and with it let go of itself.
    const Turn turn = m_turn;
    if (!turn || !turn(QDeadlineTimer(m_turnLength))) {
        m_timer.stop();
        m_turn = {};
    }
}
