#include "SearchViewController.h"

#include "SearchEditing.h"
#include "SearchResultViewController.h"
#include "SearchViewSplitter.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/search/LayoutOnResizeView.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/FrameWatcher.h"

#include <QVBoxLayout>

namespace {

// A pane that shows one view over its whole area.
QWidget* fill(QWidget* pane, QWidget* view)
{
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return pane;
}

} // namespace

SearchViewController::SearchViewController()
{
    setNibName(QStringLiteral("SearchView"));
}

SearchViewController::~SearchViewController() = default;

DayViewController* SearchViewController::dayViewController() const
{
    return m_dayViewController;
}

SearchResultViewController* SearchViewController::searchResultViewController() const
{
    return m_searchResultViewController;
}

ContainerView* SearchViewController::titleContainerView() const
{
    return m_titleContainerView;
}

SearchViewSplitter* SearchViewController::splitView() const
{
    return m_splitView;
}

bool SearchViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    if (!managed)
        return false;
    m_database = managed->database();
    m_search = dynamic_cast<Search*>(managed->object());
    if (!m_search) {
        error(QStringLiteral("no search to show for %@"), managed->description());
        return false;
    }
    m_configuration = std::make_unique<ConfigurationNode>(configurationKey);
    const QDateTime day = managed->stateValue(dayKey).toDateTime();
    m_day = day.isValid() ? day : DateAdditions::currentDiaryDate();
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_search)));
    return true;
}

QWidget* SearchViewController::loadView()
{
    // The strip and the split view follow the page's size.
    auto* root = new LayoutOnResizeView([controller = QPointer<SearchViewController>(this)] {
        if (controller)
            controller->layoutViews();
    });
    root->setObjectName(QStringLiteral("SearchView"));
    m_titleContainerView = new ContainerView(root);
    m_titleContainerView->setObjectName(QStringLiteral("SearchTitleContainer"));
    m_splitView = new SearchViewSplitter(root);
    m_topContainerView = new QWidget;
    m_topContainerView->setObjectName(QStringLiteral("SearchTopContainer"));
    m_bottomContainerView = new QWidget;
    m_bottomContainerView->setObjectName(QStringLiteral("SearchBottomContainer"));
    m_splitView->setPanes(m_topContainerView, m_bottomContainerView);
    root->resize(800, 600);
    return root;
}

void SearchViewController::viewDidLoad()
{
    m_awaked = true;
    Diary* diary = m_search->diary();

    m_dayViewController = new DayViewController;
    m_dayViewController->setParent(this);
    m_dayViewController->initWithDiary(diary, m_database ? m_database->searchEngine() : nullptr);
    fill(m_bottomContainerView, m_dayViewController->view());
    m_dayViewController->setSearch(m_search);

    m_searchResultViewController = new SearchResultViewController(m_search, m_database, this);
    fill(m_topContainerView, m_searchResultViewController->view());

    // The strip follows its editor's height; the editor takes the strip's width.
    m_titleContainerView->setHeightSizeMode(1);
    m_titleContainerView->setWidthSizeMode(0);
    m_titleContainerView->setContentView(nullptr);
    makeEditor();

    layoutViews();
    m_titleFrameObservation = connect(appkit::FrameWatcher::of(m_titleContainerView), &appkit::FrameWatcher::frameChanged, this,
                                      &SearchViewController::layoutViews);

    const QVariant splitPosition = m_configuration->value(splitPositionKey);
    bool isNumber = false;
    const double position = splitPosition.toDouble(&isNumber);
    if (isNumber && splitPosition.typeId() != QMetaType::QString)
        m_splitView->setUpperHeight(int(position));

    connect(m_searchResultViewController, &SearchResultViewController::selectedDayChanged, this, &SearchViewController::resultSelectionChanged);
    Day* selected = m_searchResultViewController->selectedDay();
    m_dayViewController->setCalendarDay(selected ? selected->date() : QDateTime());
    m_isPrintable = selected != nullptr;
}

void SearchViewController::makeEditor()
{
    auto* predicateSearch = dynamic_cast<PredicateSearch*>(m_search);
    if (!predicateSearch)
        return;
    std::unique_ptr<QObject> editor;
    bool ready = false;
    if (predicateSearch->temporary()) {
        if (!ProgramClass::exists(TemporarySearchEditing::className))
            return;
        auto instance = ProgramClass::newInstanceOf<TemporarySearchEditing>(TemporarySearchEditing::className);
        ready = instance && instance.offered->initWithSearch(m_search, m_day);
        editor = std::move(instance.object);
    } else {
        if (!ProgramClass::exists(SearchCriteriaEditing::className))
            return;
        auto instance = ProgramClass::newInstanceOf<SearchCriteriaEditing>(SearchCriteriaEditing::className);
        ready = instance && instance.offered->initWithSearch(m_search);
        editor = std::move(instance.object);
    }
    auto* controller = qobject_cast<appkit::ViewController*>(editor.get());
    if (!ready || !controller) {
        error(QStringLiteral("unable to set up the editor of %@"), m_search->description());
        return;
    }
    editor.release()->setParent(this);
    m_editViewController = controller;
    m_titleContainerView->setContentView(controller->view());
}

void SearchViewController::layoutViews()
{
    if (!m_titleContainerView || !m_splitView)
        return;
    QWidget* root = view();
    const int width = root->width();
    const int height = root->height();
    const int titleHeight = m_titleContainerView->height();
    const QRect titleFrame(0, 0, width, titleHeight);
    const QRect splitFrame(0, titleHeight, width, std::max(0, height - titleHeight));
    // The split view first, so that the strip's own change does not come back here half done.
    if (m_splitView->geometry() != splitFrame)
        m_splitView->setGeometry(splitFrame);
    if (m_titleContainerView->geometry() != titleFrame)
        m_titleContainerView->setGeometry(titleFrame);
}

void SearchViewController::resultSelectionChanged()
{
    Day* selected = m_searchResultViewController ? m_searchResultViewController->selectedDay() : nullptr;
    if (m_dayViewController)
        m_dayViewController->setCalendarDay(selected ? selected->date() : QDateTime());
    Q_EMIT currentDayChanged();
    if ((selected != nullptr) != m_isPrintable) {
        m_isPrintable = selected != nullptr;
        Q_EMIT isPrintableChanged();
    }
}

Day* SearchViewController::currentDay() const
{
    return m_searchResultViewController ? m_searchResultViewController->selectedDay() : nullptr;
}

QMetaObject::Connection SearchViewController::observeCurrentDay(QObject* receiver, std::function<void()> handler)
{
    return connect(this, &SearchViewController::currentDayChanged, receiver, std::move(handler));
}

bool SearchViewController::selectElementOfClass(const store::EntityClass& kind)
{
    return m_dayViewController && m_dayViewController->selectElementOfClass(kind);
}

QMetaObject::Connection SearchViewController::observeIsPrintable(QObject* receiver, std::function<void()> handler)
{
    return connect(this, &SearchViewController::isPrintableChanged, receiver, std::move(handler));
}

bool SearchViewController::print()
{
    if (!m_dayViewController || !m_dayViewController->calendarDay().isValid())
        return false;
    // The day page prints the day it shows.
    return m_dayViewController->print();
}

void SearchViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        // A page never laid out has no position of its own to keep.
        if (m_configuration && m_splitView && m_splitView->upperHeight() > 0)
            m_configuration->setValue(double(float(m_splitView->upperHeight())), splitPositionKey);
        disconnect(m_titleFrameObservation);
        if (m_searchResultViewController)
            disconnect(m_searchResultViewController, nullptr, this, nullptr);
        DisposeCenter& center = DisposeCenter::sharedCenter();
        center.disposeRef(&m_editViewController);
        center.disposeRef(&m_dayViewController);
        center.disposeRef(&m_searchResultViewController);
    }
    DisposeCenter::sharedCenter().disposeRef(&m_configuration);
}
