#include "AddDefaultElementToUserDefaultsMenu.h"

#include "Core/registry/ElementInfo.h"

AddDefaultElementToUserDefaultsMenu::AddDefaultElementToUserDefaultsMenu(ElementInfo* elementInfo, QObject* target, Added added, QObject* parent)
    : QAction(elementInfo ? elementInfo->title() : QString(), parent)
    , m_elementInfo(elementInfo)
    , m_myTarget(target)
    , m_selector(std::move(added))
{
    setObjectName(elementInfo ? elementInfo->id() : QString());
    connect(this, &QAction::triggered, this, &AddDefaultElementToUserDefaultsMenu::clicked);
}

void AddDefaultElementToUserDefaultsMenu::clicked()
{
    qint32 index = -1;
    if (!m_elementInfo || !ElementInfo::addToDefaultElements(m_elementInfo, &index))
        return;
    if (m_myTarget && m_selector)
        m_selector(index);
}
