#include "TextSaveTimer.h"

TextSaveDelay::TextSaveDelay()
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(saveDelay);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The action may start a new wait; it runs with the old one already over.
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        if (action)
            action();
    });
}

void TextSaveDelay::start(std::function<void()> action)
{
    m_action = std::move(action);
    m_timer.start();
}

void TextSaveDelay::stop()
{
    m_timer.stop();
    m_action = nullptr;
}
