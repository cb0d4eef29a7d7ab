#include "ProgressIndicator.h"

#include <QTimer>

ProgressIndicator::ProgressIndicator()
    : m_pause(completedStateHold())
{
}

ProgressIndicator::Pause ProgressIndicator::completedStateHold()
{
    return [this](std::chrono::microseconds duration) { holdCompletedState(duration); };
}

void ProgressIndicator::holdCompletedState(std::chrono::microseconds duration)
{
    // The window goes only when the time is up, while the event loop runs on: a pause of the
    // thread would freeze every window of the program (the one that shows the completed state
    // could not even draw it), and the diary's page would wait for it at every launch.
    m_holding = true;
    const int hold = ++m_holdCount;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(duration), [this, hold] {
        // A later hold has its own end.
        if (hold != m_holdCount)
            return;
        m_holding = false;
        updateVisibility();
    });
}

ProgressIndicator& ProgressIndicator::sharedIndicator()
{
    static ProgressIndicator indicator;
    return indicator;
}

void ProgressIndicator::setDelegate(ProgressIndicatorDelegate* delegate)
{
    m_delegate = delegate;
}

void ProgressIndicator::setPause(Pause pause)
{
    m_pause = std::move(pause);
}

void ProgressIndicator::push(int steps, const QString& title)
{
    m_titleStack.append(title.isNull() ? QString(QLatin1String("")) : title);
    m_stepsStack.append(std::max(0, steps));
    m_progressStack.append(0);
    updateVisibility();
}

void ProgressIndicator::pushTitle(const QString& title)
{
    push(1, title);
}

void ProgressIndicator::step()
{
    stepTitle(QString());
}

void ProgressIndicator::stepTitle(const QString& title)
{
    if (m_stepsStack.isEmpty()) {
        error(QStringLiteral("step without an open level"));
        return;
    }
    if (!title.isNull())
        m_titleStack.last() = title;
    const int steps = m_stepsStack.last();
    m_progressStack.last() = std::min(m_progressStack.last() + 1, steps);
    grow(steps);
    updateVisibility();
}

// Each step of the innermost level adds its share of the whole. A level without steps adds
// nothing, and the fraction never passes 1 however many surplus steps come.
void ProgressIndicator::grow(int steps)
{
    if (steps <= 0)
        return;
    const float share = 1.0f / float(depth()) / float(steps);
    m_progress = std::clamp(m_progress + share, 0.0f, 1.0f);
}

void ProgressIndicator::setTitle(const QString& title)
{
    if (!title.isNull() && !m_titleStack.isEmpty())
        m_titleStack.last() = title;
    updateVisibility();
}

void ProgressIndicator::popTitle()
{
    if (m_stepsStack.isEmpty()) {
        error(QStringLiteral("pop without an open level"));
        return;
    }
    while (m_progressStack.last() < m_stepsStack.last())
        step();
    m_titleStack.removeLast();
    m_stepsStack.removeLast();
    m_progressStack.removeLast();
    if (m_stepsStack.isEmpty()) {
        m_progress = 0;
        if (m_pause)
            m_pause(std::chrono::microseconds(500000));
    }
    updateVisibility();
}

void ProgressIndicator::setAllowVisible(bool allow)
{
    m_allowVisible = allow;
    updateVisibility();
}

QString ProgressIndicator::title() const
{
    for (auto it = m_titleStack.crbegin(); it != m_titleStack.crend(); ++it) {
        if (!it->isEmpty())
            return *it;
    }
    return QLatin1String("");
}

void ProgressIndicator::updateVisibility()
{
    if (m_allowVisible && !m_stepsStack.isEmpty()) {
        m_visible = true;
        if (m_delegate)
            m_delegate->showProgressIndicator(*this, m_progress, title());
    } else if (m_visible && !(m_holding && m_allowVisible && m_stepsStack.isEmpty())) {
        m_visible = false;
        if (m_delegate)
            m_delegate->hideProgressIndicator(*this);
    }
}
