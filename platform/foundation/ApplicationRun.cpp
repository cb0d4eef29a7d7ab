#include "ApplicationRun.h"

#include <QCoreApplication>
#include <QEvent>

namespace foundation {

ApplicationRun::ApplicationRun(std::function<void()> ending)
    : m_ending(std::move(ending))
{
}

ApplicationRun::~ApplicationRun() = default;

void ApplicationRun::terminate(int status)
{
    if (m_status == 0)
        m_status = status;
    if (m_terminating)
        return;
    m_terminating = true;
    // Leaves every event loop of the thread, modal ones included; loops started from now on
    // return at once until the outermost one has.
    QCoreApplication::exit(status);
}

int ApplicationRun::exec()
{
    int status = 0;
    if (!m_terminating)
        status = QCoreApplication::exec();
    const bool asked = m_terminating;
    finish();
    // A failure that the ending itself asks for counts too.
    return asked || m_status != 0 ? m_status : status;
}

void ApplicationRun::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_terminating = true;
    if (m_ending)
        m_ending();
    // What the ending handed over for deletion on the next turn: no event loop turns again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace foundation
