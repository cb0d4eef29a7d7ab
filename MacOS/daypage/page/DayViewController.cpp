#include "DayViewController.h"

#include "ElementsArrayController.h"
#include "PageView.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/model/Search.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/printing/DayPrinting.h"
#include "MacOS/shell/background/ShadowViews.h"
#include "MacOS/shell/background/WoodClipView.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/lists/ListView.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

namespace {

QVariantList elementsOf(Day* day)
{
    QVariantList objects;
    for (Element* element : day->elements())
        objects.append(QVariant::fromValue(static_cast<store::ManagedObject*>(element)));
    return objects;
}

Element* elementOf(const QVariant& object)
{
    return dynamic_cast<Element*>(object.value<store::ManagedObject*>());
}

} // namespace

DayView::DayView(DayViewController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("DayView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_controller)
        m_controller->updateViews();
}

DayViewController::DayViewController()
{
    setNibName(QStringLiteral("DayView"));
}

DayViewController::~DayViewController() = default;

bool DayViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    Diary* diary = managed ? dynamic_cast<Diary*>(managed->object()) : nullptr;
    if (!diary) {
        error(QStringLiteral("no diary to show in descriptor '%@'"), descriptor.get());
        return false;
    }
    m_viewDescriptor = managed;
    return initWithDiary(diary, managed->database() ? managed->database()->searchEngine() : nullptr);
}

bool DayViewController::showDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    if (!m_awaked || m_disposed || !m_viewDescriptor || !managed || managed->object() != m_diary
        || managed->database() != m_viewDescriptor->database())
        return false;
    // As a new page would, it starts at its top.
    m_scrollView->horizontalScrollBar()->setValue(0);
    m_scrollView->verticalScrollBar()->setValue(0);
    followDescriptor(managed);
    return true;
}

// The page shows the descriptor's "Date" now and whenever it changes.
void DayViewController::followDescriptor(const ManagedObjectViewDescriptor::Pointer& descriptor)
{
    disconnect(m_dateBinding);
    m_viewDescriptor = descriptor;
    const std::weak_ptr<ManagedObjectViewDescriptor> followed = descriptor;
    m_dateBinding = connect(descriptor.get(), &ViewDescriptor::viewStateChanged, this, [this, followed](const QString& key) {
        if (key == dateKey)
            if (const auto shown = followed.lock())
                setCalendarDay(shown->stateValue(dateKey).toDateTime());
    });
    setCalendarDay(descriptor->stateValue(dateKey).toDateTime());
}

bool DayViewController::initWithDiary(Diary* diary, QObject* searchEngine)
{
    m_diary = diary;
    m_searchEngine = searchEngine;
    view();
    return m_diary != nullptr;
}

QWidget* DayViewController::loadView()
{
    auto* dayView = new DayView(this);
    m_scrollView = new QScrollArea(dayView);
    m_scrollView->setObjectName(QStringLiteral("dayScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_pageView = new PageView;
    m_elementArrayController = new ElementsArrayController(this);
    m_listView = new ListView;
    m_listView->setObjectName(QStringLiteral("elementList"));
    m_listView->setArrayController(m_elementArrayController);
    m_listView->setDelegate(this);
    m_pageView->setContentView(m_listView);

    m_leftShadowView = new LeftShadowView(dayView);
    m_topShadowView = new TopShadowView(dayView);
    for (QWidget* shadow : {static_cast<QWidget*>(m_leftShadowView), static_cast<QWidget*>(m_topShadowView)})
        shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    return dayView;
}

void DayViewController::viewDidLoad()
{
    m_listView->setBackgroundColor(QColor());
    m_listView->setItemPadding(itemPadding);
    // The page lays its content out at its width only once it is shown; the boxes are made
    // before, at the width the last page's content had, which is the width they get unless the
    // window changed meanwhile. Made at another width, every element view is laid out twice.
    if (s_lastContentWidth > 0)
        appkit::setFrameSize(m_listView, QSize(s_lastContentWidth, m_listView->height()));
    m_listObservation = connect(m_listView, &ListView::viewControllersChanged, this, &DayViewController::updateElementsHighlights);
    m_listView->start();

    if (m_viewDescriptor)
        followDescriptor(m_viewDescriptor);

    m_elementConfiguration = ElementInfo::elementsConfiguration();
    m_layoutObservation = connect(m_elementConfiguration, &ConfigurationNode::valueChanged, this, [this](const QString& key) {
        if (key == ElementInfo::defaultElementsKey)
            defaultElementsChanged();
    });

    updateViews();

    // The wood shows through around the sheet and scrolls with it.
    auto* clipView = new WoodClipView;
    clipView->setGeometry(QRect(QPoint(0, 0), m_scrollView->size()));
    clipView->setScrollView(m_scrollView);
    m_scrollView->setWidget(m_pageView);
    // The scroll view fills its widget's background, which would hide the wood.
    m_pageView->setAutoFillBackground(false);
    clipView->installEventFilter(this);
    followViewport();
    m_awaked = true;
}

bool DayViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scrollView && watched == m_scrollView->viewport() && event->type() == QEvent::Resize)
        followViewport();
    return appkit::ViewController::eventFilter(watched, event);
}

// The sheet is as wide as what the scroll area shows; its height is its own.
void DayViewController::followViewport()
{
    if (!m_scrollView || !m_pageView)
        return;
    const int width = m_scrollView->viewport()->width();
    if (width != m_pageView->width())
        m_pageView->setFrame(QRect(0, 0, width, m_pageView->height()));
    else
        m_pageView->updateLayout();
}

void DayViewController::updateViews()
{
    if (!isViewLoaded())
        return;
    const QRect bounds = view()->rect();
    appkit::setFrame(m_scrollView, bounds);
    m_leftShadowView->setGeometry(QRect(bounds.topLeft(), QSize(m_leftShadowView->width(), bounds.height())));
    m_topShadowView->setGeometry(QRect(bounds.topLeft(), QSize(bounds.width(), m_topShadowView->height())));
    m_leftShadowView->raise();
    m_topShadowView->raise();
}

void DayViewController::setCalendarDay(const QDateTime& date)
{
    if (m_day) {
        // The boxes let go of the old day's elements before the day is released, and take the
        // new day's elements of their kinds.
        // What has the keyboard ends its editing first, as when its box goes.
        if (QWidget* focus = QApplication::focusWidget(); focus && isViewLoaded() && view()->isAncestorOf(focus))
            focus->clearFocus();
        if (m_listView)
            m_listView->holdViewControllersForReuse();
        setDayContent(nullptr);
        Day* old = std::exchange(m_day, nullptr);
        old->decrementUseCount();
    }
    m_calendarDay = date;
    if (date.isValid() && m_diary) {
        m_day = m_diary->dayWithDate(date);
        if (m_day) {
            m_day->incrementUseCount();
            m_day->createMissingDefaultElements();
            setDayContent(m_day);
        }
    }
    if (m_listView)
        m_listView->endHoldingViewControllers();
    if (m_pageView)
        m_pageView->setDate(date.isValid() ? date : QDateTime());
    Q_EMIT isPrintableChanged();
    Q_EMIT currentDayChanged();
    selectFirstBoxWithHighlights();
}

void DayViewController::setDayContent(Day* day)
{
    m_dayElementsObservation.cancel();
    m_contentDay = day;
    if (!m_elementArrayController)
        return;
    if (!day) {
        m_elementArrayController->setContent({});
        return;
    }
    m_elementArrayController->setContent(elementsOf(day));
    m_dayElementsObservation = day->observe(QStringLiteral("elements"), [this](const store::Change& change) {
        if (!change.isPrior && m_contentDay && m_elementArrayController)
            m_elementArrayController->setContent(elementsOf(m_contentDay));
    });
}

void DayViewController::defaultElementsChanged()
{
    if (!m_day)
        return;
    setDayContent(nullptr);
    store::Context* context = m_day->managedObjectContext();
    m_day->deleteEmptyElements();
    context->processPendingChanges();
    m_day->createMissingDefaultElements();
    context->processPendingChanges();
    setDayContent(m_day);
}

void DayViewController::selectFirstBoxWithHighlights()
{
    if (!m_highlights || !m_listView)
        return;
    const QList<appkit::ViewController*>& controllers = m_listView->viewControllers();
    for (qsizetype i = 0; i < controllers.size(); ++i) {
        auto* box = qobject_cast<ElementContainerViewController*>(controllers.at(i));
        if (box && !box->highlights().isEmpty()) {
            m_listView->changeSelectedIndex(i, false);
            return;
        }
    }
}

QMetaObject::Connection DayViewController::observeCurrentDay(QObject* receiver, std::function<void()> handler)
{
    return connect(this, &DayViewController::currentDayChanged, receiver, std::move(handler));
}

QMetaObject::Connection DayViewController::observeIsPrintable(QObject* receiver, std::function<void()> handler)
{
    return connect(this, &DayViewController::isPrintableChanged, receiver, std::move(handler));
}

bool DayViewController::selectElementOfClass(const store::EntityClass& kind)
{
    if (!m_elementArrayController || !m_listView)
        return false;
    const QVariantList& arranged = m_elementArrayController->arrangedObjects();
    for (qsizetype i = 0; i < arranged.size(); ++i) {
        Element* element = elementOf(arranged.at(i));
        if (!element || !element->entityClass().isSubclassOf(kind))
            continue;
        m_listView->changeSelectedIndex(i);
        if (auto* box = qobject_cast<ElementContainerViewController*>(m_listView->viewControllerForIndex(int(i))))
            box->flash();
        return true;
    }
    return false;
}

bool DayViewController::print()
{
    return DayPrinting::printDay(m_day, isViewLoaded() ? view()->window() : nullptr);
}

void DayViewController::setSearch(Search* search)
{
    if (search == m_search)
        return;
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    if (m_search)
        center.removeObserver(this, Search::filterUpdatedNotificationName, m_search);
    m_search = search;
    if (m_search)
        center.addObserver(this, Search::filterUpdatedNotificationName, m_search, [this](const foundation::Notification&) { updateElementsHighlights(); });
    updateElementsHighlights();
}

QList<ElementContainerViewController*> DayViewController::elementBoxes() const
{
    QList<ElementContainerViewController*> boxes;
    if (!m_listView)
        return boxes;
    for (appkit::ViewController* controller : m_listView->viewControllers()) {
        if (auto* box = qobject_cast<ElementContainerViewController*>(controller))
            boxes.append(box);
    }
    return boxes;
}

void DayViewController::updateElementsHighlights()
{
    if (!m_listView || m_listView->viewControllers().isEmpty())
        return;
    auto* source = dynamic_cast<DayHighlightsSource*>(m_searchEngine);
    m_highlights = (m_search && source && m_day) ? source->highlightsForDay(m_day, m_search) : std::nullopt;
    const QList<ElementContainerViewController*> boxes = elementBoxes();
    if (!m_highlights) {
        for (ElementContainerViewController* box : boxes)
            box->setHighlights({});
        return;
    }
    QHash<store::ObjectID, ElementContainerViewController*> unlit;
    for (ElementContainerViewController* box : boxes)
        unlit.insert(box->element()->objectID(), box);
    QList<store::ObjectID> order;
    QHash<store::ObjectID, SearchHighlight::List> groups;
    for (const SearchHighlight::Pointer& highlight : std::as_const(*m_highlights)) {
        if (!highlight || !highlight->element())
            continue;
        const store::ObjectID id = highlight->element()->objectID();
        if (!groups.contains(id))
            order.append(id);
        groups[id].append(highlight);
    }
    for (const store::ObjectID& id : std::as_const(order)) {
        if (ElementContainerViewController* box = unlit.take(id))
            box->setHighlights(groups.value(id));
    }
    for (ElementContainerViewController* box : std::as_const(unlit))
        box->setHighlights({});
}

std::unique_ptr<appkit::ViewController> DayViewController::newViewControllerForRepresentedObject(const QVariant& object)
{
    Element* element = elementOf(object);
    ElementInfo* info = element ? ElementInfo::elementInfoForElementClass(&element->entityClass()) : nullptr;
    if (!info)
        return nullptr;
    auto box = std::make_unique<ElementContainerViewController>(info, element);
    box->setInitialWidth(m_listView ? m_listView->width() : 0);
    return box;
}

bool DayViewController::releaseViewControllerForReuse(appkit::ViewController& controller)
{
    auto* box = qobject_cast<ElementContainerViewController*>(&controller);
    return box && box->releaseElementForReuse();
}

bool DayViewController::reuseViewControllerForRepresentedObject(appkit::ViewController& controller, const QVariant& object)
{
    auto* box = qobject_cast<ElementContainerViewController*>(&controller);
    Element* element = elementOf(object);
    ElementInfo* info = element ? ElementInfo::elementInfoForElementClass(&element->entityClass()) : nullptr;
    return box && info && box->elementInfo() == info && box->showElement(element);
}

void DayViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    DisposeCenter& center = DisposeCenter::sharedCenter();
    if (m_awaked) {
        disconnect(m_layoutObservation);
        m_elementConfiguration = nullptr;
        disconnect(m_dateBinding);
        disconnect(m_listObservation);
    }
    if (m_search) {
        foundation::NotificationCenter::defaultCenter().removeObserver(this, Search::filterUpdatedNotificationName, m_search);
        m_search = nullptr;
    }
    if (m_listView && m_listView->width() > 0)
        s_lastContentWidth = m_listView->width();
    center.dispose(m_pageView);
    center.dispose(m_listView);
    if (m_day) {
        setDayContent(nullptr);
        std::exchange(m_day, nullptr)->decrementUseCount();
    }
    appkit::ViewController::dispose();
}
