#pragma once

#include "MacOS/daypage/lists/ListElementViewController.h"
#include "platform/objectstore/Predicate.h"

#include <QPointer>

class CalendarElementEvent;

// The calendar table: the delete keys and a context menu that selects the clicked row alone.
class CalendarElementTableView : public ElementItemTableView {
    Q_OBJECT
public:
    explicit CalendarElementTableView(QWidget* parent = nullptr) : ElementItemTableView(MenuSelection::ClickedRowAlone, parent) {}
};

// The day's calendar events that the user kept; an event opens its day in the calendar
// program. An empty future day says so in its own words.
class CalendarElementViewController : public ListElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit CalendarElementViewController(QObject* parent = nullptr);
    ~CalendarElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    // Events the user deleted stay, marked, and are not listed.
    static store::Predicate filterPredicate();

    QWidget* emptyView() const { return m_emptyView; }
    QWidget* emptyViewFuture() const { return m_emptyViewFuture; }
    QWidget* dataView() const { return m_tableHolder; }
    CalendarElementTableView* calendarTableView() const { return m_tableView; }

    void deleteSelectedEvents();
    void deleteSelectedEventsWithoutWarning();
    void doubleClick(CalendarElementEvent* event);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    QString highlightKey() const override { return QStringLiteral("Event"); }
    QWidget* chooseVisibleView() const override;

private:
    QPointer<CalendarElementTableView> m_tableView;
    QPointer<QWidget> m_tableHolder;
    QPointer<QWidget> m_emptyView;
    QPointer<QWidget> m_emptyViewFuture;
};
