#pragma once

#include "ElementsArrayController.h"
#include "PageView.h"
#include "Printable.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/search/SearchHighlight.h"
#include "MacOS/shell/background/ShadowViews.h"
#include "MacOS/shell/lists/ListView.h"
#include "MacOS/shell/lists/ListViewDelegate.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/ViewController.h"
#include "platform/objectstore/Observation.h"

#include <QDateTime>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <optional>

class ConfigurationNode;
class Day;
class DayViewController;
class Diary;
class ElementContainerViewController;
class Search;

// The root view of the day page: it lays out nothing itself but has its controller do it
// whenever it is resized.
class DayView : public QWidget {
    Q_OBJECT
public:
    explicit DayView(DayViewController* controller, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<DayViewController> m_controller;

};

// The page of one day: a sheet of paper with the date, carrying one box per element of the day
// in the order of the page layout. While it shows a day it holds a use of it, and every kind of
// the layout has a box: elements the day lacks are made for it, and when the page lets go of the
// day those still empty go again. With a search set, the hits of the search are handed to the
// boxes and the first box with hits is scrolled into view.
class DayViewController : public appkit::ViewController,
                          public DescriptorInitializable,
                          public ListViewDelegate,
                          public DayPage,
                          public DisplayingDayPage,
                          public Printable,
                          public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString dateKey = QStringLiteral("Date");
    static constexpr float itemPadding = 20.0f;

    Q_INVOKABLE DayViewController();
    ~DayViewController() override;

    // From a descriptor whose object is the diary and whose state holds the day under "Date";
    // the page follows later changes of "Date".
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;
    // Another descriptor of the same diary: the page follows its "Date" from then on and shows
    // that day at the top, as a new page would.
    bool showDescriptor(const ViewDescriptor::Pointer& descriptor) override;
    // Without a descriptor and without a day (the search page's).
    bool initWithDiary(Diary* diary, QObject* searchEngine);

    Diary* diary() const { return m_diary; }
    ManagedObjectViewDescriptor::Pointer viewDescriptor() const { return m_viewDescriptor; }

    QDateTime calendarDay() const override { return m_calendarDay; }
    // Switches the page to the day of the date; none shows no day.
    void setCalendarDay(const QDateTime& date);

    Day* currentDay() const override { return m_day; }
    QMetaObject::Connection observeCurrentDay(QObject* receiver, std::function<void()> handler) override;
    bool selectElementOfClass(const store::EntityClass& kind) override;

    bool isPrintable() const override { return m_day != nullptr; }
    QMetaObject::Connection observeIsPrintable(QObject* receiver, std::function<void()> handler) override;
    bool print() override;

    Search* search() const { return m_search; }
    void setSearch(Search* search);
    const std::optional<SearchHighlight::List>& currentHighlights() const { return m_highlights; }

    void updateViews();
    void updateElementsHighlights();

    std::unique_ptr<appkit::ViewController> newViewControllerForRepresentedObject(const QVariant& object) override;
    // Across a switch of days, a box takes an element of its own kind on the new day.
    bool releaseViewControllerForReuse(appkit::ViewController& controller) override;
    bool reuseViewControllerForRepresentedObject(appkit::ViewController& controller, const QVariant& object) override;
    bool allowReordering() override { return false; }

    // The parts of the page.
    PageView* pageView() const { return m_pageView; }
    ListView* listView() const { return m_listView; }
    QScrollArea* scrollView() const { return m_scrollView; }
    ElementsArrayController* elementArrayController() const { return m_elementArrayController; }
    QList<ElementContainerViewController*> elementBoxes() const;

    void dispose() override;

Q_SIGNALS:
    void currentDayChanged();
    void isPrintableChanged();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDayContent(Day* day);
    void followDescriptor(const ManagedObjectViewDescriptor::Pointer& descriptor);
    void defaultElementsChanged();
    void selectFirstBoxWithHighlights();
    void followViewport();

    // The width of the content of the day page that went last.
    static inline int s_lastContentWidth = 0;

    QObject* m_searchEngine = nullptr;
    Diary* m_diary = nullptr;
    QDateTime m_calendarDay;
    Day* m_day = nullptr;
    Search* m_search = nullptr;
    ManagedObjectViewDescriptor::Pointer m_viewDescriptor;
    bool m_awaked = false;
    bool m_disposed = false;
    ConfigurationNode* m_elementConfiguration = nullptr;
    std::optional<SearchHighlight::List> m_highlights;
    Day* m_contentDay = nullptr;
    store::Observation m_dayElementsObservation;
    QPointer<PageView> m_pageView;
    QPointer<ElementsArrayController> m_elementArrayController;
    QPointer<ListView> m_listView;
    QPointer<QScrollArea> m_scrollView;
    QPointer<LeftShadowView> m_leftShadowView;
    QPointer<TopShadowView> m_topShadowView;
    QMetaObject::Connection m_dateBinding;
    QMetaObject::Connection m_layoutObservation;
    QMetaObject::Connection m_listObservation;
};
