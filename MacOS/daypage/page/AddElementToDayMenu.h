#pragma once

#include <QAction>

#include <functional>

class Day;
class Element;
class ElementInfo;

// A menu item that adds an element of one kind to a day: titled with the kind's title, it makes
// the element when chosen and hands it (none when it could not be made) to its action.
class AddElementToDayMenu : public QAction {
    Q_OBJECT
public:
    using Action = std::function<void(Element* element)>;

    AddElementToDayMenu(ElementInfo* elementInfo, Day* day, Action action = {}, QObject* parent = nullptr);

    ElementInfo* elementInfo() const { return m_elementInfo; }
    Day* day() const { return m_day; }

    void clicked();

private:
    ElementInfo* m_elementInfo;
    Day* m_day;
    Action m_action;
};
