#include "CalendarElementViewController.h"

#include "ICalHelper.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/store/ContextAdditions.h"

#include <QMenu>

CalendarElementViewController::CalendarElementViewController(QObject* parent)
    : ListElementViewController(parent)
{
}

CalendarElementViewController::~CalendarElementViewController() = default;

bool CalendarElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("CalendarElementView"));
}

store::Predicate CalendarElementViewController::filterPredicate()
{
    return store::Predicate::parse(QStringLiteral("wasDeleted==NO"));
}

QWidget* CalendarElementViewController::loadView()
{
    ContainerView* container = makeContainerView();
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_tableView = new CalendarElementTableView;
    const QList<appkit::TableColumn> columns{
        {QStringLiteral("timeRange"), text("ColumnTime"), appkit::TableColumn::keyPath(CalendarElementEvent::timeRangeKey), store::SortDescriptor{QStringLiteral("beginDate")}, 170},
        {QStringLiteral("title"), text("ColumnTitle"), appkit::TableColumn::keyPath(QStringLiteral("title")), store::SortDescriptor{QStringLiteral("title")}, 0},
        {QStringLiteral("calendar"), text("ColumnCalendar"), appkit::TableColumn::keyPath(QStringLiteral("calendar")), store::SortDescriptor{QStringLiteral("calendar")}, 140},
    };
    arrayController()->setFilterPredicate(filterPredicate());
    m_tableHolder = makeTableView(m_tableView, columns, 0);
    m_emptyView = makeEmptyView(QStringLiteral("EmptyView"));
    m_emptyViewFuture = makeEmptyView(QStringLiteral("EmptyViewFuture"));
    m_tableView->setDeleteAction([this] { deleteSelectedEvents(); });
    m_tableView->setDoubleClickAction([this](int row) { doubleClick(dynamic_cast<CalendarElementEvent*>(itemAtRow(row))); });
    auto* menu = new QMenu(m_tableView);
    menu->addAction(text("MenuOpen"), this, [this] {
        const QList<CalendarElementEvent*> events = selectedItemsOf<CalendarElementEvent>();
        if (!events.isEmpty())
            doubleClick(events.first());
    });
    menu->addSeparator();
    menu->addAction(text("MenuDelete"), this, &CalendarElementViewController::deleteSelectedEvents);
    m_tableView->setContextMenu(menu);
    return container;
}

void CalendarElementViewController::viewDidLoad()
{
    bindElement();
    setAwaked();
}

void CalendarElementViewController::bindElement()
{
    bindItems(CalendarElement::eventsKey, std::make_unique<CalendarSummaryLineValueTransformer>());
    watchCurrentDay();
    updateVisibleView();
}

QWidget* CalendarElementViewController::chooseVisibleView() const
{
    if (!arrayController()->arrangedObjects().isEmpty())
        return m_tableHolder;
    const QDateTime date = elementDate();
    return date.isValid() && date > CurrentDayDetector::sharedDetector().currentDay() ? m_emptyViewFuture.data() : m_emptyView.data();
}

void CalendarElementViewController::deleteSelectedEvents()
{
    confirmDeletion(this, arrayController()->selectedObjects(), &CalendarElementViewController::deleteSelectedEventsWithoutWarning);
}

// The events stay, marked, so that the calendar does not bring them back; there is no undo.
void CalendarElementViewController::deleteSelectedEventsWithoutWarning()
{
    const QList<CalendarElementEvent*> events = selectedItemsOf<CalendarElementEvent>();
    for (CalendarElementEvent* event : events)
        event->setWasDeleted(true);
    if (!events.isEmpty() && element()->managedObjectContext())
        ContextAdditions::save(*element()->managedObjectContext());
}

void CalendarElementViewController::doubleClick(CalendarElementEvent* event)
{
    if (event)
        ICalHelper::openiCalAndShowEvent(event);
}
