#include "model/DiaryFixture.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "MacOS/search/calendar/MonthCalendarView.h"
#include "MacOS/search/calendar/SelectionCalendarFlowViewController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using diarytest::DiaryFixture;
using diarytest::utc;

class CalendarFlowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DiaryFixture> m_fixture;
    std::unique_ptr<SelectionCalendarFlowViewController> m_flow;

    void storeFocusedMonth(const QVariant& month)
    {
        ConfigurationNode node(SelectionCalendarFlowViewController::configurationKey);
        node.setValue(month, SelectionCalendarFlowViewController::monthKey);
    }
    // A column of the height, focused on June 2015 unless the settings hold another month.
    SelectionCalendarFlowViewController* makeFlow(int height)
    {
        m_flow = std::make_unique<SelectionCalendarFlowViewController>(m_fixture->diary());
        m_flow->view()->resize(180, height);
        m_flow->view()->show();
        return m_flow.get();
    }
    QList<QDateTime> months() const
    {
        QList<QDateTime> months;
        for (MonthCalendarController* calendar : m_flow->monthCalendarControllers())
            months.append(calendar->firstDayOfMonth());
        return months;
    }
    MonthCalendarController* calendar(int index) const { return m_flow->monthCalendarControllers().at(index); }
    void clickDay(MonthCalendarController* calendar, const QDateTime& date) const
    {
        MonthCalendarView* view = calendar->calendarView();
        const qint64 index = view->firstDayOfFirstWeek().daysTo(date);
        testsupport::sendMouse(view, QEvent::MouseButtonPress, view->cellRect(int(index / 7), int(index % 7)).center());
    }
    // Deletes what the column ended, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DiaryFixture>();
        storeFocusedMonth(utc(2015, 6, 1));
    }
    void cleanup()
    {
        if (m_flow)
            DisposeCenter::sharedCenter().dispose(m_flow.get());
        m_flow.reset();
        settle();
        m_fixture.reset();
    }

    void calendarsFillTheHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("withArrows");
        QTest::newRow("less than one calendar") << 100 << 1 << -1;
        QTest::newRow("one calendar and one above") << 160 << 2 << 0;
        QTest::newRow("two and a half") << 400 << 3 << 1;
        QTest::newRow("three and one above") << 480 << 4 << 2;
    }
    void calendarsFillTheHeight()
    {
        QFETCH(int, height);
        QFETCH(int, count);
        QFETCH(int, withArrows);
        makeFlow(height);
        QCOMPARE(m_flow->monthCalendarControllers().size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(calendar(i)->firstDayOfMonth(), DateAdditions::dateByAddingYears(utc(2015, 6, 1), 0, -i, 0));
            // From the bottom up, each a whole calendar high.
            QCOMPARE(calendar(i)->view()->geometry(), QRect(0, height - (i + 1) * 160, 180, 160));
            QCOMPARE(calendar(i)->drawLeftRightArrows(), i == withArrows);
            QCOMPARE(calendar(i)->drawBottomLine(), i > 0);
            QVERIFY(calendar(i)->drawTopLine());
        }
    }

    void growingAddsOlderMonthsAndShrinkingDropsThem()
    {
        makeFlow(160);
        QCOMPARE(months(), (QList<QDateTime>{utc(2015, 6, 1), utc(2015, 5, 1)}));
        MonthCalendarController* bottom = calendar(0);
        m_flow->view()->resize(180, 320);
        QCOMPARE(months(), (QList<QDateTime>{utc(2015, 6, 1), utc(2015, 5, 1), utc(2015, 4, 1)}));
        QCOMPARE(calendar(0), bottom);
        QVERIFY(calendar(1)->drawLeftRightArrows());
        QVERIFY(!calendar(0)->drawLeftRightArrows());
        m_flow->view()->resize(180, 170);
        QCOMPARE(months(), (QList<QDateTime>{utc(2015, 6, 1), utc(2015, 5, 1)}));
        QCOMPARE(calendar(0), bottom);
        QVERIFY(calendar(0)->drawLeftRightArrows());
    }

    void aClickedDaySelectsInItsCalendarOnly()
    {
        makeFlow(480);
        QSignalSpy selections(m_flow.get(), &SelectionCalendarFlowViewController::selectedDayChanged);
        clickDay(calendar(0), utc(2015, 6, 9));
        clickDay(calendar(1), utc(2015, 5, 20));
        QCOMPARE(m_flow->selectedDay(), utc(2015, 5, 20));
        QCOMPARE(selections.size(), 2);
        QCOMPARE(selections.last().first().toDateTime(), utc(2015, 5, 20));
        QCOMPARE(calendar(1)->day(), utc(2015, 5, 20));
        QVERIFY(!calendar(0)->day().isValid());
        QVERIFY(!calendar(2)->day().isValid());
        // The months stay where they were.
        QCOMPARE(months().first(), utc(2015, 6, 1));
    }

    void aDayChosenElsewhereComesToTheBottom()
    {
        makeFlow(320);
        QSignalSpy selections(m_flow.get(), &SelectionCalendarFlowViewController::selectedDayChanged);
        m_flow->setSelectedDay(utc(2014, 11, 5, 15, 30));
        m_flow->bringSelectedMonthInView();
        settle();
        QCOMPARE(m_flow->selectedDay(), utc(2014, 11, 5));
        QCOMPARE(selections.size(), 1);
        QCOMPARE(months(), (QList<QDateTime>{utc(2014, 11, 1), utc(2014, 10, 1), utc(2014, 9, 1)}));
        QCOMPARE(calendar(0)->day(), utc(2014, 11, 5));

        // The same day again, at another time of day, is no change.
        m_flow->setSelectedDay(utc(2014, 11, 5, 8));
        QCOMPARE(selections.size(), 1);

        // No day: no calendar shows one, and the column stays.
        m_flow->setSelectedDay(QDateTime());
        QCOMPARE(selections.size(), 2);
        QVERIFY(!calendar(0)->day().isValid());
        m_flow->setSelectedDay(QDateTime());
        QCOMPARE(selections.size(), 2);
        m_flow->bringSelectedMonthInView();
        QCOMPARE(months().first(), utc(2014, 11, 1));

        // The focused month outlives the column.
        DisposeCenter::sharedCenter().dispose(m_flow.get());
        m_flow.reset();
        settle();
        makeFlow(160);
        QCOMPARE(months().first(), utc(2014, 11, 1));
        QVERIFY(!m_flow->selectedDay().isValid());
    }

    void withNothingStoredTheCurrentMonthIsAtTheBottom_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("nothing") << QVariant();
        QTest::newRow("not a date") << QVariant(QStringLiteral("June"));
    }
    void withNothingStoredTheCurrentMonthIsAtTheBottom()
    {
        QFETCH(QVariant, stored);
        storeFocusedMonth(stored);
        makeFlow(160);
        const QDateTime now = DateAdditions::currentDiaryDate();
        QCOMPARE(months().first(), DateAdditions::dateWithYear(DateAdditions::yearOfCommonEra(now), DateAdditions::monthOfYear(now), 1));
    }

    void arrowsMoveTheWholeColumn()
    {
        makeFlow(320);
        m_flow->setSelectedDay(utc(2015, 5, 12));
        MonthCalendarController* withArrows = calendar(1);
        MonthCalendarView* view = withArrows->calendarView();
        testsupport::sendMouse(view, QEvent::MouseButtonPress, view->rightArrowRect().center());
        QCOMPARE(months(), (QList<QDateTime>{utc(2015, 7, 1), utc(2015, 6, 1), utc(2015, 5, 1)}));
        // The selection moves along to its month's new calendar.
        QCOMPARE(calendar(2)->day(), utc(2015, 5, 12));
        // The clicked calendar goes only once its click has been handled.
        QPointer<MonthCalendarController> clicked(withArrows);
        settle();
        QVERIFY(clicked.isNull());

        view = calendar(1)->calendarView();
        testsupport::sendMouse(view, QEvent::MouseButtonPress, view->leftArrowRect().center());
        testsupport::sendMouse(calendar(1)->calendarView(), QEvent::MouseButtonPress, view->leftArrowRect().center());
        QCOMPARE(months().first(), utc(2015, 5, 1));
        ConfigurationNode node(SelectionCalendarFlowViewController::configurationKey);
        QCOMPARE(node.value(SelectionCalendarFlowViewController::monthKey).toDateTime(), utc(2015, 5, 1));
    }

    void heightsSnapToWholeCalendars_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("snapped");
        QTest::newRow("just over one") << 230.0 << 160.0;
        QTest::newRow("past the half") << 250.0 << 320.0;
        QTest::newRow("exactly two") << 320.0 << 320.0;
        QTest::newRow("nearly three") << 470.0 << 480.0;
    }
    void heightsSnapToWholeCalendars()
    {
        QFETCH(double, height);
        QFETCH(double, snapped);
        QCOMPARE(SelectionCalendarFlowViewController::heightFittingCalendars(height), snapped);
    }
};

LORVENDALE_TEST_MAIN(CalendarFlowTest)
#include "tst_calendarflow.moc"
