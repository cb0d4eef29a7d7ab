#pragma once

#include "Core/registry/ElementInfo.h"
#include <QAction>
#include <QPointer>

#include <functional>


// A menu item that appends its kind to the page layout and tells its target the new entry's
// index.
class AddDefaultElementToUserDefaultsMenu : public QAction {
    Q_OBJECT
public:
    using Added = std::function<void(qint32 index)>;

    AddDefaultElementToUserDefaultsMenu(ElementInfo* elementInfo, QObject* target, Added added, QObject* parent = nullptr);

    ElementInfo* elementInfo() const { return m_elementInfo; }
    void clicked();

private:
    QPointer<ElementInfo> m_elementInfo;
    QPointer<QObject> m_myTarget;
    Added m_selector;
};
