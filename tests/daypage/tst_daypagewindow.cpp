#include "DayPageFixture.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/TextElement.h"
#include "MacOS/daypage/elements/ElementContainerView.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/shell/lists/ListView.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/AttributedText.h"
#include "platform/objectstore/Context.h"

#include <QAction>
#include <QApplication>
#include <QTest>

using namespace daypagetest;

// The day page in the main window of a program without a sidebar: today at first, the toolbar's
// day navigation, the agent's request for today's page, and emptying the day shown.
class DayPageWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DayPageFixture> m_fixture;

    static DayViewController* shownPage(MainWindowController& controller)
    {
        return qobject_cast<DayViewController*>(controller.containerView()->currentViewController());
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerElementViewClasses();
        setLayout({QStringLiteral("Mail"), QStringLiteral("Text"), QStringLiteral("Feeling")});
        m_fixture = std::make_unique<DayPageFixture>();
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void theWindowOpensOnTodayAndTheNavigationMovesThePage()
    {
        MainWindowController controller(&m_fixture->database());
        controller.showWindow();
        MainWindow* window = controller.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        QCOMPARE(shownPage(controller)->calendarDay(), today);
        QCOMPARE(shownPage(controller)->currentDay()->date(), today);
        QCOMPARE(boxKinds(*shownPage(controller)), QStringList({QStringLiteral("Mail"), QStringLiteral("Text"), QStringLiteral("Feeling")}));
        QVERIFY(window->validateMenuItem(MainWindow::Item::ShowNextDay));
        QVERIFY(window->validateMenuItem(MainWindow::Item::DeleteDayContents));

        window->action(MainWindow::Item::ShowNextDay)->trigger();
        QCOMPARE(shownPage(controller)->calendarDay(), DateAdditions::dateByAddingYears(today, 0, 0, 1));
        window->navigationSegmentedControl()->setSelectedSegment(0);
        window->navigationAction();
        window->navigationAction();
        QCOMPARE(shownPage(controller)->calendarDay(), DateAdditions::dateByAddingYears(today, 0, 0, -1));
        window->navigationSegmentedControl()->setSelectedSegment(1);
        window->navigationAction();
        QCOMPARE(shownPage(controller)->calendarDay(), today);

        // The days passed through held nothing and are gone again.
        m_fixture->context().processPendingChanges();
        QCOMPARE(m_fixture->diary()->dayWithDate(DateAdditions::dateByAddingYears(today, 0, 0, 1), false), nullptr);
        QCOMPARE(m_fixture->diary()->dayWithDate(DateAdditions::dateByAddingYears(today, 0, 0, -1), false), nullptr);
    }

    void theAgentsRequestBringsTodaysTextIntoView()
    {
        MainWindowController controller(&m_fixture->database());
        controller.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
        controller.selectSpecificDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(shownPage(controller)->calendarDay().date(), QDate(2020, 1, 1));

        controller.showCurrentPageAndStartEditingTextNotification();
        DayViewController* page = shownPage(controller);
        QCOMPARE(page->calendarDay(), DateAdditions::currentDiaryDateWithZeroTime());
        QCOMPARE(page->listView()->selectedIndex(), 1);
        QVERIFY(page->elementBoxes().at(1)->containerView()->isFlashing());
    }

    void emptyingTheDayShownLeavesItsBoxesEmpty()
    {
        const QDateTime date(QDate(2020, 3, 3), QTime(0, 0), Qt::UTC);
        Day* full = m_fixture->diary()->dayWithDate(date);
        full->textElement()->setText(appkit::AttributedText(QStringLiteral("A long walk.")));
        QVERIFY(m_fixture->context().save());

        MainWindowController controller(&m_fixture->database());
        controller.showWindow();
        controller.selectSpecificDate(date);
        QCOMPARE(shownPage(controller)->currentDay(), full);
        controller.deleteDayContentsNow();
        QVERIFY(full->textElement()->isEmpty());
        QCOMPARE(boxKinds(*shownPage(controller)), QStringList({QStringLiteral("Mail"), QStringLiteral("Text"), QStringLiteral("Feeling")}));
        // Once the page moves on the day holds nothing and goes.
        controller.selectSpecificDate(DateAdditions::dateByAddingYears(date, 0, 0, 1));
        m_fixture->context().processPendingChanges();
        QVERIFY(full->isDeleted());
    }
};

LORVENDALE_TEST_MAIN(DayPageWindowTest)
#include "tst_daypagewindow.moc"
