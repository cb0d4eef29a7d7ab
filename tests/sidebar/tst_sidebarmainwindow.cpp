#include "SidebarFixture.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/search/calendar/MonthCalendarView.h"
#include "MacOS/search/calendar/SelectionCalendarFlowViewController.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/search/sidebar/SelectionViewResizeImageView.h"
#include "MacOS/search/sidebar/SelectionViewTable.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/sheets/SheetViewController.h"
#include "MacOS/shell/views/ContainerView.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/MouseEvents.h"

#include <QSplitter>
#include <QTest>

using namespace sidebartest;

namespace {

// What a page was made for: its class, its object and the day of its state.
struct PageRecord {
    store::ManagedObject* object = nullptr;
    QDateTime date;
};

template <class Self>
class RecordingPage : public appkit::ViewController, public DescriptorInitializable {
public:
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override
    {
        auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
        record.object = managed ? managed->object() : nullptr;
        record.date = descriptor->stateValue(QStringLiteral("Date")).toDateTime();
        return record.object != nullptr;
    }
    PageRecord record;
};

} // namespace

// Stand in for the day page and the search page, under their names.
class RecordingDayPage : public RecordingPage<RecordingDayPage> {
    Q_OBJECT
public:
    Q_INVOKABLE RecordingDayPage() = default;
};

class RecordingSearchPage : public RecordingPage<RecordingSearchPage> {
    Q_OBJECT
public:
    Q_INVOKABLE RecordingSearchPage() = default;
};

// Stands in for the go-to-date sheet and tells whether it was begun.
class RecordingDateSheet : public SheetViewController, public DiaryInitializable {
    Q_OBJECT
public:
    Q_INVOKABLE RecordingDateSheet() { last = this; }
    bool initWithDiary(Diary* diary) override { return diary != nullptr; }
    static inline QPointer<RecordingDateSheet> last;

protected:
    QWidget* loadView() override { return new QWidget; }
};

// The main window shows what its sidebar selects.
class SidebarMainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SidebarFixture> m_fixture;

    template <class Page>
    Page* shownPage(MainWindowController& window)
    {
        return qobject_cast<Page*>(window.containerView()->currentViewController());
    }

    // A main window on the fixture's diary, shown on the screen with its sidebar; none when it
    // never showed or has no sidebar.
    std::unique_ptr<MainWindowController> showWindow()
    {
        auto window = std::make_unique<MainWindowController>(&m_fixture->database());
        window->showWindow();
        if (!QTest::qWaitForWindowExposed(window->window()) || !sidebarOf(*window))
            return nullptr;
        return window;
    }

    static SelectionViewController* sidebarOf(MainWindowController& window)
    {
        return dynamic_cast<SelectionViewController*>(window.selectionViewController());
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<SelectionViewController>();
        registry.registerClass(QStringLiteral("DayViewController"), &RecordingDayPage::staticMetaObject);
        registry.registerClass(QStringLiteral("SearchViewController"), &RecordingSearchPage::staticMetaObject);
        registry.registerClass(QStringLiteral("EnterDateSheetController"), &RecordingDateSheet::staticMetaObject);
        m_fixture = std::make_unique<SidebarFixture>();
        m_fixture->empty();
        ConfigurationNode(QStringLiteral("General")).setValue(false, SelectionViewController::showCurrentDayAtStartupKey);
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void daysSearchesAndBookmarksReachTheContentArea()
    {
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("Trips"), 0);
        m_fixture->addBookmark(day(2020, 2, 2), QStringLiteral("Move"), 0);
        m_fixture->save();
        ConfigurationNode(SelectionViewController::configurationKey).setValue(day(2020, 1, 1), SelectionViewController::selectionKey);

        const std::unique_ptr<MainWindowController> shown = showWindow();
        QVERIFY(shown);
        MainWindowController& window = *shown;
        SelectionViewController* sidebar = sidebarOf(window);
        QVERIFY(sidebar->view()->isVisible());
        // The sidebar fills the left pane, also after the window grows.
        QTRY_COMPARE(sidebar->view()->size(), window.leftView()->size());
        window.window()->resize(window.window()->width(), window.window()->height() + 120);
        QTRY_COMPARE(sidebar->view()->size(), window.leftView()->size());

        // The stored day is shown at once.
        QVERIFY(shownPage<RecordingDayPage>(window));
        QCOMPARE(shownPage<RecordingDayPage>(window)->record.date, day(2020, 1, 1));
        QCOMPARE(shownPage<RecordingDayPage>(window)->record.object, static_cast<store::ManagedObject*>(m_fixture->diary()));

        SelectionViewTable* table = sidebar->tableView();
        auto clickRow = [table](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
        };
        clickRow(sidebar->rowRange(SelectionViewController::Group::Searches).first.value());
        QVERIFY(shownPage<RecordingSearchPage>(window));
        QCOMPARE(shownPage<RecordingSearchPage>(window)->record.object, static_cast<store::ManagedObject*>(search));

        clickRow(sidebar->rowRange(SelectionViewController::Group::Bookmarks).first.value());
        QVERIFY(shownPage<RecordingDayPage>(window));
        QCOMPARE(shownPage<RecordingDayPage>(window)->record.date, day(2020, 2, 2));

        // The go-to-date notification selects the day through the sidebar.
        foundation::NotificationCenter::defaultCenter().post(MainWindowController::selectDateNotificationName, m_fixture->diary(),
                                                             {{QStringLiteral("Date"), day(2020, 3, 3)}});
        QCOMPARE(shownPage<RecordingDayPage>(window)->record.date, day(2020, 3, 3));
        QCOMPARE(table->selectedRow(), -1);

        window.dispose();
        QCOMPARE(ConfigurationNode(SelectionViewController::configurationKey).value(SelectionViewController::selectionKey).toDateTime(),
                 day(2020, 3, 3));
    }

    // A double click on a calendar's title opens the go-to-date sheet of the window and selects
    // no day; one on the day grid selects the day.
    void aDoubleClickOnACalendarsTitleAsksForADate()
    {
        ConfigurationNode(SelectionViewController::configurationKey).setValue(day(2020, 1, 1), SelectionViewController::selectionKey);
        const std::unique_ptr<MainWindowController> shown = showWindow();
        QVERIFY(shown);
        MainWindowController& window = *shown;
        SelectionViewController* sidebar = sidebarOf(window);
        MonthCalendarView* calendar = sidebar->calendarFlow()->monthCalendarControllers().first()->calendarView();
        auto doubleClick = [calendar](const QPointF& point) {
            testsupport::sendMouse(calendar, QEvent::MouseButtonPress, point);
            testsupport::sendMouse(calendar, QEvent::MouseButtonRelease, point);
            testsupport::sendMouse(calendar, QEvent::MouseButtonDblClick, point);
            testsupport::sendMouse(calendar, QEvent::MouseButtonRelease, point);
        };

        RecordingDateSheet::last = nullptr;
        doubleClick(calendar->titleStartPoint() + QPointF(4, 4));
        QVERIFY(RecordingDateSheet::last);
        QCOMPARE(sidebar->selectedDay(), day(2020, 1, 1));
        RecordingDateSheet::last->closeSheet();

        RecordingDateSheet::last = nullptr;
        const QDateTime second = DateAdditions::dateByAddingYears(day(2020, 1, 1), 0, 0, 1);
        const qint64 cell = calendar->firstDayOfFirstWeek().daysTo(second);
        doubleClick(calendar->cellRect(int(cell / 7), int(cell % 7)).center());
        QVERIFY(!RecordingDateSheet::last);
        QCOMPARE(sidebar->selectedDay(), second);
        window.dispose();
    }

    // Clicked quickly, every second click on a month arrow arrives as a double click in the
    // title area, on the calendars the first click put there: each click still steps a month
    // and none asks for a date.
    void quickClicksOnAMonthArrowEachStepAMonth()
    {
        ConfigurationNode(SelectionViewController::configurationKey).setValue(day(2020, 1, 15), SelectionViewController::selectionKey);
        const std::unique_ptr<MainWindowController> shown = showWindow();
        QVERIFY(shown);
        SelectionCalendarFlowViewController* flow = sidebarOf(*shown)->calendarFlow();
        auto withArrows = [flow]() -> MonthCalendarView* {
            for (MonthCalendarController* calendar : flow->monthCalendarControllers()) {
                if (calendar->drawLeftRightArrows())
                    return calendar->calendarView();
            }
            return nullptr;
        };
        QVERIFY(withArrows());
        const QDateTime focused = flow->focusedMonth();
        RecordingDateSheet::last = nullptr;
        for (int click = 0; click < 6; ++click) {
            MonthCalendarView* view = withArrows();
            const QPointF arrow = view->leftArrowRect().center();
            testsupport::sendMouse(view, click % 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, arrow);
            testsupport::sendMouse(withArrows(), QEvent::MouseButtonRelease, arrow);
        }
        QCOMPARE(flow->focusedMonth(), DateAdditions::dateByAddingYears(focused, 0, -6, 0));
        QVERIFY(!RecordingDateSheet::last);
        QCOMPARE(sidebarOf(*shown)->selectedDay(), day(2020, 1, 15));
        shown->dispose();
    }

    // The grip at the end of the sidebar's bottom bar drags the sidebar's width within its limits.
    void theGripDragsTheSidebarsWidth()
    {
        ConfigurationNode(MainWindowController::configurationKey).setValue(QVariant(), MainWindowController::leftViewWidthKey);
        const std::unique_ptr<MainWindowController> shown = showWindow();
        QVERIFY(shown);
        MainWindowController& window = *shown;
        SelectionViewController* sidebar = sidebarOf(window);
        auto* grip = sidebar->view()->findChild<SelectionViewResizeImageView*>();
        QVERIFY(grip);
        QWidget* left = window.leftView();
        QTRY_COMPARE(left->width(), int(MainWindowController::defaultLeftViewWidth));
        // At the sidebar's right edge, below the table.
        QCOMPARE(grip->mapTo(left, QPoint(grip->width(), grip->height())), QPoint(left->width(), left->height()));
        QCOMPARE(grip->cursor().shape(), Qt::SizeHorCursor);

        // Grabbed 3 points left of its right edge, which then follows the mouse.
        const QPointF grab(grip->width() - 3, grip->height() / 2);
        testsupport::sendMouse(grip, QEvent::MouseButtonPress, grab);
        QCOMPARE(grip->splitView(), window.splitView());
        testsupport::sendMouse(grip, QEvent::MouseMove, grab + QPointF(30, 0));
        QTRY_COMPARE(left->width(), int(MainWindowController::defaultLeftViewWidth) + 30);
        testsupport::sendMouse(grip, QEvent::MouseMove, grab + QPointF(400, 0));
        QTRY_COMPARE(left->width(), int(MainWindowController::maximumLeftViewWidth));
        testsupport::sendMouse(grip, QEvent::MouseButtonRelease, grab + QPointF(400, 0));
        QVERIFY(!grip->splitView());

        // Moving without a grab moves nothing.
        testsupport::sendMouse(grip, QEvent::MouseMove, QPointF(-90, 5), Qt::NoButton);
        QCOMPARE(left->width(), int(MainWindowController::maximumLeftViewWidth));
        window.dispose();
        QCOMPARE(ConfigurationNode(MainWindowController::configurationKey).value(MainWindowController::leftViewWidthKey).toFloat(),
                 float(MainWindowController::maximumLeftViewWidth));
    }
};

LORVENDALE_TEST_MAIN(SidebarMainWindowTest)
#include "tst_sidebarmainwindow.moc"
