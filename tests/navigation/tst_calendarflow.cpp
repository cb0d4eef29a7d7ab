#include "model/DiaryFixture.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/TextElement.h"
#include "platform/appkit/AttributedText.h"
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

        // The arrow keys choose for the whole column too.
        QTest::keyClick(calendar(1)->view(), Qt::Key_Right);
        QCOMPARE(m_flow->selectedDay(), utc(2015, 5, 21));
        QCOMPARE(selections.size(), 3);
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
        QPointer<MonthCalendarController> leaving(calendar(2));
        MonthCalendarView* view = withArrows->calendarView();
        testsupport::sendMouse(view, QEvent::MouseButtonPress, view->rightArrowRect().center());
        QCOMPARE(months(), (QList<QDateTime>{utc(2015, 7, 1), utc(2015, 6, 1), utc(2015, 5, 1)}));
        // The clicked calendar moves up to its month's new place with its selection.
        QCOMPARE(calendar(2), withArrows);
        QCOMPARE(calendar(2)->day(), utc(2015, 5, 12));
        QVERIFY(!calendar(2)->drawLeftRightArrows());
        QVERIFY(calendar(1)->drawLeftRightArrows());
        // Only the month that left the column goes, once the event loop turned.
        QVERIFY(!leaving.isNull());
        settle();
        QVERIFY(leaving.isNull());
        QCOMPARE(m_flow->view()->findChildren<MonthCalendarView*>().size(), 3);

        view = calendar(1)->calendarView();
        testsupport::sendMouse(view, QEvent::MouseButtonPress, view->leftArrowRect().center());
        testsupport::sendMouse(calendar(1)->calendarView(), QEvent::MouseButtonPress, view->leftArrowRect().center());
        QCOMPARE(months().first(), utc(2015, 5, 1));
        ConfigurationNode node(SelectionCalendarFlowViewController::configurationKey);
        QCOMPARE(node.value(SelectionCalendarFlowViewController::monthKey).toDateTime(), utc(2015, 5, 1));
    }

    // The column moves its calendars rather than making them again: a switch within the shown
    // months reads no marks, and after every switch each calendar shows its month's marks.
    void switchesShowTheRightMonthsAndMarks_data()
    {
        QTest::addColumn<QList<QDateTime>>("selections");
        QTest::addColumn<QList<QDateTime>>("expectedMonths");
        QTest::addColumn<int>("keptCalendars");
        QTest::newRow("within the month") << QList<QDateTime>{utc(2015, 6, 2), utc(2015, 6, 20)} << QList<QDateTime>{utc(2015, 6, 1), utc(2015, 5, 1), utc(2015, 4, 1)} << 3;
        QTest::newRow("to the previous month") << QList<QDateTime>{utc(2015, 6, 1), utc(2015, 5, 31)} << QList<QDateTime>{utc(2015, 5, 1), utc(2015, 4, 1), utc(2015, 3, 1)} << 2;
        QTest::newRow("to the next month") << QList<QDateTime>{utc(2015, 6, 30), utc(2015, 7, 1)} << QList<QDateTime>{utc(2015, 7, 1), utc(2015, 6, 1), utc(2015, 5, 1)} << 2;
        QTest::newRow("back and forth") << QList<QDateTime>{utc(2015, 5, 31), utc(2015, 6, 1)} << QList<QDateTime>{utc(2015, 6, 1), utc(2015, 5, 1), utc(2015, 4, 1)} << 2;
        QTest::newRow("two years away") << QList<QDateTime>{utc(2017, 6, 3)} << QList<QDateTime>{utc(2017, 6, 1), utc(2017, 5, 1), utc(2017, 4, 1)} << 0;
    }
    void switchesShowTheRightMonthsAndMarks()
    {
        QFETCH(QList<QDateTime>, selections);
        QFETCH(QList<QDateTime>, expectedMonths);
        QFETCH(int, keptCalendars);
        Diary* diary = m_fixture->diary();
        for (const QDateTime& written : {utc(2015, 6, 2), utc(2015, 5, 31), utc(2015, 4, 10), utc(2015, 3, 1), utc(2015, 7, 1), utc(2017, 5, 6)})
            diary->dayWithDate(written)->textElement()->setText(appkit::AttributedText(QStringLiteral("Dear diary")));
        diary->dayWithDate(utc(2015, 6, 20));
        QVERIFY(m_fixture->save());
        makeFlow(320);
        const QList<MonthCalendarController*> before = m_flow->monthCalendarControllers();
        QList<int> reloads;
        for (MonthCalendarController* each : before)
            reloads.append(each->reloadCount());

        for (const QDateTime& day : selections) {
            // As the sidebar selects a day chosen elsewhere.
            m_flow->setSelectedDay(day);
            m_flow->bringSelectedMonthInView();
        }
        settle();

        QCOMPARE(months(), expectedMonths);
        int kept = 0;
        for (int i = 0; i < expectedMonths.size(); ++i) {
            MonthCalendarController* shown = calendar(i);
            QCOMPARE(shown->view()->geometry(), QRect(0, 320 - (i + 1) * 160, 180, 160));
            QCOMPARE(shown->day(), i == 0 ? selections.last() : QDateTime());
            QCOMPARE(shown->drawLeftRightArrows(), i == 1);
            QCOMPARE(shown->drawBottomLine(), i > 0);
            // The marks are those of the store, whether the calendar moved or is new.
            MonthCalendarController fresh(diary, shown->month());
            fresh.view();
            QCOMPARE(shown->marks(), fresh.marks());
            const qsizetype earlier = before.indexOf(shown);
            if (earlier >= 0) {
                ++kept;
                QCOMPARE(shown->reloadCount(), reloads.at(earlier));
            }
        }
        QCOMPARE(kept, keptCalendars);
        QCOMPARE(m_flow->view()->findChildren<MonthCalendarView*>().size(), expectedMonths.size());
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
