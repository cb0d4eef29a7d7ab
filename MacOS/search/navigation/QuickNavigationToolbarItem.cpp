#include "QuickNavigationToolbarItem.h"

QuickNavigationToolbarItem::QuickNavigationToolbarItem(QToolButton* view, QObject* parent)
    : QObject(parent)
    , m_view(view)
{
    if (m_view)
        m_view->setEnabled(m_reallyEnabled);
}

void QuickNavigationToolbarItem::setReallyEnabled(bool enabled)
{
    m_reallyEnabled = enabled;
    validate();
}

void QuickNavigationToolbarItem::validate()
{
    if (m_view)
        m_view->setEnabled(m_reallyEnabled);
}
