#include "SelectionViewController.h"

#include "SelectionViewItemRows.h"
#include "SelectionViewResizeImageView.h"
#include "SelectionViewSplitView.h"
#include "SelectionViewTable.h"
#include "SidebarObjectList.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/model/Search.h"
#include "MacOS/search/calendar/SelectionCalendarFlowViewController.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/foundation/NotificationCenter.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

const QString dateKey = QStringLiteral("Date");
const QString searchesKey = QStringLiteral("searches");

} // namespace

SelectionViewController::SelectionViewController(QObject* parent)
    : appkit::ViewController(parent)
{
}

SelectionViewController::~SelectionViewController()
{
    dispose();
}

bool SelectionViewController::initWithDatabase(DiaryDatabaseController* database)
{
    m_database = database;
    m_diary = database ? database->diary() : nullptr;
    if (!m_diary)
        return false;
    m_configuration = std::make_unique<ConfigurationNode>(configurationKey);
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_diary)));
    view();
    return true;
}

QWidget* SelectionViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("SelectionView"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splitView = new SelectionViewSplitView(root);
    m_calendarFlowViewContainer = new ContainerView(m_splitView);
    m_calendarFlowViewContainer->setObjectName(QStringLiteral("calendarFlowViewContainer"));
    m_calendarFlowViewContainer->setMinimumHeight(int(defaultCalendarHeight));
    m_calendarFlowViewContainer->setMaximumHeight(int(3 * defaultCalendarHeight));
    m_tableView = new SelectionViewTable(this, m_splitView);
    m_splitView->addWidget(m_calendarFlowViewContainer);
    m_splitView->addWidget(m_tableView);
    // The calendars keep their height when the sidebar grows; the table takes the rest.
    m_splitView->setStretchFactor(0, 0);
    m_splitView->setStretchFactor(1, 1);
    layout->addWidget(m_splitView);
    layout->addWidget(makeBottomBar(root));
    connect(m_splitView, &SelectionViewSplitView::didFinishResizing, this, &SelectionViewController::splitViewDidFinishResizing);
    m_diagramMenu = new QMenu(root);
    m_searchMenu = new QMenu(root);
    m_bookmarkMenu = new QMenu(root);
    m_addMenu = new QMenu(root);
    m_actionMenu = new QMenu(root);
    return root;
}

QWidget* SelectionViewController::makeBottomBar(QWidget* root)
{
    // The grip at the bar's right end, outside the sidebar's own split view, drags the
    // sidebar's width.
    auto* bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("bottomBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_buttonBarView = new ButtonBarView(bar);
    layout->addWidget(m_buttonBarView, 1);
    layout->addWidget(new SelectionViewResizeImageView(bar));
    bar->setFixedHeight(m_buttonBarView->defaultHeight());
    return bar;
}

void SelectionViewController::viewDidLoad()
{
    awakeFromNib();
}

void SelectionViewController::awakeFromNib()
{
    m_awaked = true;
    m_calendarFlow = std::make_unique<SelectionCalendarFlowViewController>(m_diary);
    m_calendarFlowViewContainer->setWidthSizeMode(0);
    m_calendarFlowViewContainer->setHeightSizeMode(0);
    m_calendarFlowViewContainer->setContentView(m_calendarFlow->view());
    connect(m_calendarFlow.get(), &SelectionCalendarFlowViewController::selectedDayChanged, this,
            &SelectionViewController::calendarFlowSelectedDayChanged);

    m_splitView->setPositionOfDivider(int(calendarHeightForValue(m_configuration->value(calendarHeightKey))));

    // The search engine evaluates every search once more and clears the flag.
    for (store::ManagedObject* object : m_diary->toMany(searchesKey)) {
        if (auto* search = dynamic_cast<Search*>(object))
            search->setIsDirty(true);
    }
    buildLists();
    updateRows();
    for (SidebarObjectList* list : m_lists)
        connect(list, &SidebarObjectList::arrangedObjectsChanged, this, &SelectionViewController::updateRows);
    loadSelection();

    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, searchEditNotificationName, nullptr, [this](const foundation::Notification& notification) {
        selectSearch(dynamic_cast<Search*>(notification.objectAs<store::ManagedObject>()));
        editSearch();
    });
    center.addObserver(this, searchSelectNotificationName, nullptr, [this](const foundation::Notification& notification) {
        selectSearch(dynamic_cast<Search*>(notification.objectAs<store::ManagedObject>()));
    });
    fillMenus();
    startBottomBarControlling();
}

void SelectionViewController::buildLists()
{
    const store::Predicate notTemporary = store::Predicate::parse(QStringLiteral("temporary==NO"));
    const QString index = SidebarObjectList::indexKey;
    m_lists[std::size_t(Group::Diagrams)] = new SidebarObjectList(m_diary, QStringLiteral("diagrams"), {}, {index}, this);
    m_lists[std::size_t(Group::Searches)] = new SidebarObjectList(m_diary, searchesKey, notTemporary, {index, QStringLiteral("temporary")}, this);
    m_lists[std::size_t(Group::Bookmarks)] = new SidebarObjectList(m_diary, QStringLiteral("bookmarks"), {}, {index}, this);
}

float SelectionViewController::calendarHeightForValue(const QVariant& value)
{
    return ConfigurationNode::positiveSizeValue(value, defaultCalendarHeight);
}

void SelectionViewController::splitViewDidFinishResizing()
{
    const float height = float(m_calendarFlow->view()->height());
    m_splitView->setPositionOfDivider(int(SelectionCalendarFlowViewController::heightFittingCalendars(height)));
}

SelectionViewTable* SelectionViewController::tableView() const
{
    return m_tableView;
}

SelectionViewSplitView* SelectionViewController::splitView() const
{
    return m_splitView;
}

ButtonBarView* SelectionViewController::buttonBarView() const
{
    return m_buttonBarView;
}

SelectionViewRow* SelectionViewController::rowAtIndex(int index) const
{
    return index >= 0 && index < numberOfRows() ? m_rows[std::size_t(index)].get() : nullptr;
}

SelectionViewRow* SelectionViewController::selectedSearchRow() const
{
    return qobject_cast<SelectionViewSearchRow*>(m_selectedRow);
}

SelectionViewRow* SelectionViewController::selectedDiagramRow() const
{
    return qobject_cast<SelectionViewDiagramRow*>(m_selectedRow);
}

SelectionViewRow* SelectionViewController::selectedBookmarkRow() const
{
    return qobject_cast<SelectionViewBookmarkRow*>(m_selectedRow);
}

ViewDescriptor::Pointer SelectionViewController::selectedViewDescriptor() const
{
    ManagedObjectViewDescriptor::Pointer descriptor;
    if (m_selectedRow)
        descriptor = m_selectedRow->viewDescriptor();
    else if (m_selectedDay.isValid())
        descriptor = ManagedObjectViewDescriptor::make({{dateKey, m_selectedDay}}, NeighbourClass::dayViewController, m_diary);
    if (descriptor)
        descriptor->setDatabase(m_database);
    return descriptor;
}

void SelectionViewController::announceSelectedViewDescriptorChange(const std::function<void()>& change)
{
    const bool wasChanging = std::exchange(m_changingSelectedViewDescriptor, true);
    change();
    m_changingSelectedViewDescriptor = wasChanging;
    if (wasChanging)
        return;
    Q_EMIT selectedViewDescriptorChanged();
    if (m_selectedViewDescriptorHandler)
        m_selectedViewDescriptorHandler();
}

void SelectionViewController::tableViewSelectionDidChange()
{
    if (m_rebuildingRows || m_disposed)
        return;
    announceSelectedViewDescriptorChange([this] {
        m_selectedRow = rowAtIndex(m_tableView->selectedRow());
        if (m_selectedRow)
            m_calendarFlow->setSelectedDay({});
    });
    Q_EMIT selectedRowChanged();
}

void SelectionViewController::calendarFlowSelectedDayChanged()
{
    if (m_disposed)
        return;
    announceSelectedViewDescriptorChange([this] {
        const QDateTime day = m_calendarFlow->selectedDay();
        if (day.isValid() && m_tableView->selectedRow() >= 0)
            m_tableView->selectRow(-1);
        m_selectedDay = day;
    });
}

void SelectionViewController::selectDay(const QDateTime& date)
{
    if (!m_calendarFlow)
        return;
    m_calendarFlow->setSelectedDay(date);
    m_calendarFlow->bringSelectedMonthInView();
}

void SelectionViewController::removeSelection()
{
    announceSelectedViewDescriptorChange([this] {
        m_calendarFlow->setSelectedDay({});
        m_tableView->selectRow(-1);
    });
}

void SelectionViewController::selectRowOfObject(store::ManagedObject* object)
{
    for (int index = 0; object && index < numberOfRows(); ++index) {
        if (m_rows[std::size_t(index)]->modelObject() == object) {
            m_tableView->selectRow(index);
            return;
        }
    }
    m_tableView->selectRow(-1);
}

bool SelectionViewController::selectSearch(Search* search)
{
    selectRowOfObject(search);
    return search && m_selectedRow && m_selectedRow->modelObject() == search;
}

bool SelectionViewController::selectDiagram(Diagram* diagram)
{
    selectRowOfObject(diagram);
    return diagram && m_selectedRow && m_selectedRow->modelObject() == diagram;
}

void SelectionViewController::disposeRows()
{
    for (const std::unique_ptr<SelectionViewRow>& row : m_rows)
        row->dispose();
    m_rows.clear();
}

void SelectionViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    DisposeCenter& center = DisposeCenter::sharedCenter();
    if (m_awaked) {
        stopBottomBarControlling();
        if (m_calendarFlow && m_calendarFlow->view())
            m_configuration->setValue(float(m_calendarFlow->view()->height()), calendarHeightKey);
        foundation::NotificationCenter::defaultCenter().removeObserver(this, searchEditNotificationName);
        foundation::NotificationCenter::defaultCenter().removeObserver(this, searchSelectNotificationName);
        saveSelection();
        disposeRows();
        m_selectedRow = nullptr;
        if (m_tableView)
            m_tableView->reloadData();
        for (auto group : {Group::Bookmarks, Group::Searches, Group::Diagrams}) {
            SidebarObjectList* list = objectList(group);
            disconnect(list, nullptr, this, nullptr);
            list->unbind();
        }
        disconnect(m_calendarFlow.get(), nullptr, this, nullptr);
        center.disposeRef(&m_calendarFlow);
    }
    m_selectedViewDescriptorHandler = {};
    center.disposeRef(&m_configuration);
    appkit::ViewController::dispose();
}
