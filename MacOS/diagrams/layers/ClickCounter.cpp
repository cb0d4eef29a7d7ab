#include "ClickCounter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

int ClickCounter::release(const QMouseEvent* event)
{
    const quint64 time = event ? event->timestamp() : 0;
    const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    m_count = m_hasLast && time >= m_lastRelease && time - m_lastRelease <= interval ? m_count + 1 : 1;
    m_lastRelease = time;
    m_hasLast = true;
    return m_count;
}
