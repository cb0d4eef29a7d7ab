#include "AddElementToDayMenu.h"

#include "Core/registry/ElementInfo.h"

AddElementToDayMenu::AddElementToDayMenu(ElementInfo* elementInfo, Day* day, Action action, QObject* parent)
    : QAction(elementInfo ? elementInfo->title() : QString(), parent)
    , m_elementInfo(elementInfo)
    , m_day(day)
    , m_action(std::move(action))
{
    connect(this, &QAction::triggered, this, &AddElementToDayMenu::clicked);
}

void AddElementToDayMenu::clicked()
{
    Element* element = m_elementInfo ? m_elementInfo->createInstance(m_day) : nullptr;
    if (m_action)
        m_action(element);
}
