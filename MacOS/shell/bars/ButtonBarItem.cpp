#include "ButtonBarItem.h"

ButtonBarItem::ButtonBarItem(QObject* parent)
    : QObject(parent)
{
}

void ButtonBarItem::setTarget(QObject* target)
{
    m_target = target;
    m_hasTarget = target != nullptr;
}

bool ButtonBarItem::performAction() const
{
    if (!m_action || (m_hasTarget && !m_target))
        return false;
    m_action();
    return true;
}

void ButtonBarItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged(enabled);
}
