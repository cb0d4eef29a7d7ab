#include "model/DiaryFixture.h"
#include "support/LogWatch.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/TextElement.h"
#include "MacOS/search/calendar/MonthCalendarController.h"
#include "MacOS/search/calendar/MonthCalendarStyle.h"
#include "MacOS/search/calendar/MonthCalendarView.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/SqliteStore.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <sqlite3.h>

using diarytest::DiaryFixture;
using diarytest::utc;

namespace {

constexpr int sunday = 1;
constexpr int monday = 2;

// Counts the arrow clicks a calendar reports.
class ArrowRecorder : public MonthCalendarDelegate {
public:
    void monthCalendarLeftArrowClicked(MonthCalendarController*) override { ++left; }
    void monthCalendarRightArrowClicked(MonthCalendarController*) override { ++right; }
    int left = 0;
    int right = 0;
};

// The colour most pixels of the area have: a cell's ground, apart from its number, lines and shadow.
QColor dominantColour(const QImage& image, const QRectF& area)
{
    QHash<QRgb, int> counts;
    const QRect pixels = area.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb dominant = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            dominant = it.key();
        }
    }
    return QColor(dominant);
}

// Counts the statements that read the store file while it lives.
class StoreReadCounter {
public:
    explicit StoreReadCounter(store::Context& context)
        : m_connection(context.persistentStoreCoordinator()->stores().first()->connection().handle())
    {
        sqlite3_trace_v2(m_connection, SQLITE_TRACE_STMT, &StoreReadCounter::traced, this);
    }
    ~StoreReadCounter() { sqlite3_trace_v2(m_connection, 0, nullptr, nullptr); }
    StoreReadCounter(const StoreReadCounter&) = delete;
    StoreReadCounter& operator=(const StoreReadCounter&) = delete;

    int reads() const { return m_reads; }

private:
    static int traced(unsigned, void* self, void* statement, void*)
    {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && qstrnicmp(sql, "SELECT", 6) == 0)
            ++static_cast<StoreReadCounter*>(self)->m_reads;
        return 0;
    }

    sqlite3* m_connection;
    int m_reads = 0;
};

} // namespace

class MonthCalendarTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DiaryFixture> m_fixture;
    std::unique_ptr<MonthCalendarController> m_calendar;

    Diary* diary() const { return m_fixture->diary(); }
    store::Context& context() const { return m_fixture->context(); }

    // A calendar of February 2015, which begins on a Sunday and has four whole weeks, with today
    // on the 10th unless told otherwise.
    MonthCalendarController* makeCalendar(const QDateTime& month = utc(2015, 2, 14), const QDateTime& today = utc(2015, 2, 10, 9))
    {
        m_calendar = std::make_unique<MonthCalendarController>(diary(), month);
        m_calendar->setClock(DiaryClock([today] { return today; }));
        m_calendar->view()->resize(180, 160);
        m_calendar->view()->show();
        return m_calendar.get();
    }
    MonthCalendarView* view() const { return m_calendar->calendarView(); }
    // The centre of the cell of a day of the shown month.
    QPointF centreOfDay(const QDateTime& date) const
    {
        const qint64 index = view()->firstDayOfFirstWeek().daysTo(date);
        return view()->cellRect(int(index / 7), int(index % 7)).center();
    }
    void click(const QPointF& point) const { testsupport::sendMouse(view(), QEvent::MouseButtonPress, point); }
    void writeText(const QDateTime& date, const QString& text)
    {
        diary()->dayWithDate(date)->textElement()->setText(appkit::AttributedText(text));
        QVERIFY(m_fixture->save());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Weekday names and the first weekday as a US user has them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(MonthCalendarView::userFirstWeekday(), sunday);
    }
    void init() { m_fixture = std::make_unique<DiaryFixture>(); }
    void cleanup()
    {
        if (m_calendar)
            DisposeCenter::sharedCenter().dispose(m_calendar.get());
        m_calendar.reset();
        m_fixture.reset();
    }

    void firstCellOfTheGrid_data()
    {
        QTest::addColumn<QDateTime>("firstOfMonth");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QDateTime>("firstCell");
        QTest::newRow("a month beginning on the first weekday starts top left") << utc(2015, 2, 1) << sunday << utc(2015, 2, 1);
        QTest::newRow("Monday first, the month begins on a Sunday") << utc(2015, 2, 1) << monday << utc(2015, 1, 26);
        QTest::newRow("Sunday first, the month begins on a Monday") << utc(2015, 6, 1) << sunday << utc(2015, 5, 31);
        QTest::newRow("Monday first, the month begins on a Monday") << utc(2015, 6, 1) << monday << utc(2015, 6, 1);
        QTest::newRow("over the turn of the year") << utc(2016, 1, 1) << sunday << utc(2015, 12, 27);
    }
    void firstCellOfTheGrid()
    {
        QFETCH(QDateTime, firstOfMonth);
        QFETCH(int, firstWeekday);
        QFETCH(QDateTime, firstCell);
        QCOMPARE(MonthCalendarView::firstDayOfFirstWeekFor(firstOfMonth, firstWeekday), firstCell);
    }

    void layoutHasSixWeeksAndTipsOnlyForTheMonth()
    {
        makeCalendar();
        QCOMPARE(view()->title(), QStringLiteral("February 2015"));
        QCOMPARE(view()->firstDayOfFirstWeek(), utc(2015, 2, 1));
        const QRectF grid = view()->allDaysRect();
        QCOMPARE(grid.bottom(), 160.0);
        QVERIFY(grid.top() > view()->columnHeaderRects().first().bottom());
        // Six rows even for a February of four weeks.
        QCOMPARE(double(view()->weekHeight()), double(float(grid.height() / 6)));
        QCOMPARE(view()->columnHeaderRects().size(), 7);
        // 28 days and the two arrows have tips; the empty rows have none.
        QCOMPARE(view()->toolTipRegions().size(), 28 + 2);
        QVERIFY(view()->toolTipAt(view()->cellRect(5, 3).center()).isNull());
        // Laying out the same size again changes nothing.
        QVERIFY(!view()->calculateRects());
    }

    void clicksSelectDaysOfTheMonthOnly()
    {
        makeCalendar(utc(2015, 6, 1));
        QSignalSpy dayChanges(m_calendar.get(), &MonthCalendarController::dayChanged);
        click(centreOfDay(utc(2015, 6, 17)));
        QCOMPARE(m_calendar->day(), utc(2015, 6, 17));
        QCOMPARE(dayChanges.size(), 1);

        // The last day of May in the first row, the title, the weekday names: nothing changes.
        click(view()->cellRect(0, 0).center());
        click(view()->titleStartPoint() + QPointF(5, 5));
        for (const QRectF& header : view()->columnHeaderRects())
            click(header.center());
        QCOMPARE(m_calendar->day(), utc(2015, 6, 17));
        QCOMPARE(dayChanges.size(), 1);

        // Choosing the selected day again is no change.
        click(centreOfDay(utc(2015, 6, 17)));
        QCOMPARE(dayChanges.size(), 1);
    }

    void arrowsGoToTheDelegateOnlyWhenShown()
    {
        makeCalendar();
        ArrowRecorder arrows;
        m_calendar->setDelegate(&arrows);
        click(view()->leftArrowRect().center());
        QCOMPARE(arrows.left, 0);

        m_calendar->setDrawLeftRightArrows(true);
        click(view()->leftArrowRect().center());
        click(view()->rightArrowRect().center());
        click(view()->rightArrowRect().center());
        QCOMPARE(arrows.left, 1);
        QCOMPARE(arrows.right, 2);
        QVERIFY(!m_calendar->day().isValid());
    }

    void arrowKeysMoveWithinTheMonth_data()
    {
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("up a week") << utc(2015, 2, 17) << int(Qt::Key_Up) << utc(2015, 2, 10);
        QTest::newRow("down a week") << utc(2015, 2, 17) << int(Qt::Key_Down) << utc(2015, 2, 24);
        QTest::newRow("right a day") << utc(2015, 2, 17) << int(Qt::Key_Right) << utc(2015, 2, 18);
        QTest::newRow("left a day") << utc(2015, 2, 17) << int(Qt::Key_Left) << utc(2015, 2, 16);
        QTest::newRow("up from the 3rd stays") << utc(2015, 2, 3) << int(Qt::Key_Up) << utc(2015, 2, 3);
        QTest::newRow("right from the last day stays") << utc(2015, 2, 28) << int(Qt::Key_Right) << utc(2015, 2, 28);
        QTest::newRow("left from the first day stays") << utc(2015, 2, 1) << int(Qt::Key_Left) << utc(2015, 2, 1);
        QTest::newRow("down from the 25th stays") << utc(2015, 2, 25) << int(Qt::Key_Down) << utc(2015, 2, 25);
        QTest::newRow("other keys do nothing") << utc(2015, 2, 17) << int(Qt::Key_A) << utc(2015, 2, 17);
        QTest::newRow("no selection, no move") << QDateTime() << int(Qt::Key_Right) << QDateTime();
    }
    void arrowKeysMoveWithinTheMonth()
    {
        QFETCH(QDateTime, selected);
        QFETCH(int, key);
        QFETCH(QDateTime, expected);
        makeCalendar();
        m_calendar->setDay(selected);
        QTest::keyClick(view(), Qt::Key(key));
        QCOMPARE(m_calendar->day(), expected);
    }

    void marksFollowTheStore()
    {
        writeText(utc(2015, 2, 3), QStringLiteral("Skating on the lake"));
        diary()->dayWithDate(utc(2015, 2, 4));
        diary()->dayWithDate(utc(2015, 2, 5))->textElement();
        QVERIFY(m_fixture->save());
        makeCalendar();
        const MonthCalendarMarks& marks = m_calendar->marks();
        QVERIFY(marks.hasData(3) && marks.hasText(3));
        // A day without a text entry has data only; an entry without text still counts as text.
        QVERIFY(marks.hasData(4) && !marks.hasText(4));
        QVERIFY(marks.hasData(5) && marks.hasText(5));
        QVERIFY(!marks.hasData(6) && !marks.hasText(6));
        QCOMPARE(m_calendar->toolTipForDate(utc(2015, 2, 3)), QStringLiteral("Skating on the lake"));
        QVERIFY(m_calendar->toolTipForDate(utc(2015, 2, 5)).isNull());
        QVERIFY(m_calendar->toolTipForDate(utc(2015, 2, 6)).isNull());
        // Asking for a tip makes nothing.
        QVERIFY(!diary()->dayWithDate(utc(2015, 2, 6), false));

        // A day of another month is no reason to read again.
        const int reloads = m_calendar->reloadCount();
        diary()->dayWithDate(utc(2015, 3, 1));
        context().processPendingChanges();
        QCOMPARE(m_calendar->reloadCount(), reloads);

        // Text written into the store shows without anything else happening.
        writeText(utc(2015, 2, 20), QStringLiteral("Snow"));
        QTRY_VERIFY(m_calendar->marks().hasText(20));
        QCOMPARE(m_calendar->toolTipForDate(utc(2015, 2, 20)), QStringLiteral("Snow"));
        QCOMPARE(view()->toolTipAt(centreOfDay(utc(2015, 2, 20))), QStringLiteral("Snow"));

        // A deleted day loses its marks.
        context().deleteObject(diary()->dayWithDate(utc(2015, 2, 3), false));
        QVERIFY(m_fixture->save());
        QTRY_VERIFY(!m_calendar->marks().hasData(3));
    }

    // What the page does at every switch, showing a day and letting it go, reaches the marks
    // without the month being read again; they end as the store says.
    void marksFollowThePageWithoutReadingTheMonthAgain()
    {
        writeText(utc(2015, 2, 3), QStringLiteral("Skating on the lake"));
        diary()->dayWithDate(utc(2015, 2, 4));
        QVERIFY(m_fixture->save());
        makeCalendar();
        const int reloads = m_calendar->reloadCount();
        const auto marksOf = [this](int day) { return std::pair(m_calendar->marks().hasData(day), m_calendar->marks().hasText(day)); };

        // The page holds the day it shows and makes the elements of its layout, here the text
        // entry; then it lets the day go, which deletes what stayed empty.
        const auto show = [this](const QDateTime& date) {
            Day* day = diary()->dayWithDate(date);
            day->incrementUseCount();
            day->textElement();
            context().processPendingChanges();
            return day;
        };
        const auto letGo = [this](Day* day) {
            day->decrementUseCount();
            context().processPendingChanges();
        };

        // A day with data but no entry gets an empty one while shown, which counts as text;
        // let go, a day that holds nothing goes with it.
        Day* shown = show(utc(2015, 2, 4));
        QCOMPARE(marksOf(4), std::pair(true, true));
        letGo(shown);
        QCOMPARE(marksOf(4), std::pair(false, false));

        // A day not in the diary is made while shown, and goes again when left empty.
        Day* empty = show(utc(2015, 2, 9));
        QCOMPARE(marksOf(9), std::pair(true, true));
        letGo(empty);
        QCOMPARE(marksOf(9), std::pair(false, false));

        // The entry of a written day stays.
        letGo(show(utc(2015, 2, 3)));
        QCOMPARE(marksOf(3), std::pair(true, true));

        QCOMPARE(m_calendar->reloadCount(), reloads);
        // Read again, the month shows the same.
        const MonthCalendarMarks followed = m_calendar->marks();
        m_calendar->databaseDidChange();
        QCOMPARE(m_calendar->marks(), followed);
    }

    void theMonthIsReadInTwoQueries()
    {
        // Every day of the month full, each with a text entry.
        for (int day = 1; day <= 28; ++day)
            writeText(utc(2015, 2, day), QStringLiteral("Day %1").arg(day));
        // A fresh context, as after a launch: nothing of the month is known yet.
        m_fixture->reopen();
        StoreReadCounter counter(context());
        makeCalendar();
        QCOMPARE(m_calendar->reloadCount(), 1);
        // The month's days, then their text entries: never one read per day.
        QCOMPARE(counter.reads(), 2);
        for (int day = 1; day <= 28; ++day)
            QVERIFY2(m_calendar->marks().hasText(day), qPrintable(QString::number(day)));
    }

    void arrowToolTipsOnlyWhileArrowsShow()
    {
        makeCalendar();
        QVERIFY(view()->toolTipAt(view()->leftArrowRect().center()).isNull());
        m_calendar->setDrawLeftRightArrows(true);
        QCOMPARE(view()->toolTipAt(view()->leftArrowRect().center()), QStringLiteral("Show the previous month"));
        QCOMPARE(view()->toolTipAt(view()->rightArrowRect().center()), QStringLiteral("Show the next month"));
        testsupport::LogWatch log(QStringLiteral("unknown user data: -3"));
        QVERIFY(view()->stringForToolTip(-3).isNull());
        QVERIFY(log.seen());
    }

    void numberStyles_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<bool>("afterNow");
        QTest::addColumn<DayNumberStyle>("style");
        QTest::newRow("selected today is selected") << true << true << true << true << false << DayNumberStyle::Selected;
        QTest::newRow("selected without data") << true << false << false << false << true << DayNumberStyle::Selected;
        QTest::newRow("today with text") << false << true << true << true << false << DayNumberStyle::CurrentWithText;
        QTest::newRow("today without text") << false << true << true << false << false << DayNumberStyle::CurrentWithData;
        QTest::newRow("data and text") << false << false << true << true << false << DayNumberStyle::WithTextWithData;
        QTest::newRow("data without text") << false << false << true << false << false << DayNumberStyle::WithoutTextWithData;
        QTest::newRow("past without data") << false << false << false << false << false << DayNumberStyle::WithoutData;
        QTest::newRow("future without data") << false << false << false << false << true << DayNumberStyle::FutureWithoutData;
    }
    void numberStyles()
    {
        QFETCH(bool, selected);
        QFETCH(bool, today);
        QFETCH(bool, hasData);
        QFETCH(bool, hasText);
        QFETCH(bool, afterNow);
        QFETCH(DayNumberStyle, style);
        QCOMPARE(dayNumberStyle(DayCellState{selected, today, hasData, hasText, afterNow}), style);
    }

    void numberLooks()
    {
        const MonthCalendarStyle& style = MonthCalendarStyle::shared();
        // Past and future days without data look alike; data is bold, text black.
        QCOMPARE(style.dayWithoutDataNumberDrawingAttributes.colour, style.dayFutureWithoutDataNumberDrawingAttributes.colour);
        QCOMPARE(style.dayWithoutDataNumberDrawingAttributes.font, style.dayFutureWithoutDataNumberDrawingAttributes.font);
        QVERIFY(!style.dayWithoutDataNumberDrawingAttributes.font.bold());
        QVERIFY(style.dayWithoutTextWithDataNumberDrawingAttributes.font.bold());
        QCOMPARE(style.dayWithTextWithDataNumberDrawingAttributes.colour, QColor(Qt::black));
        QVERIFY(style.dayWithoutTextWithDataNumberDrawingAttributes.colour.lightness() < style.dayWithoutDataNumberDrawingAttributes.colour.lightness());
        QCOMPARE(style.dayNames.first(), QStringLiteral("Sun"));
        QCOMPARE(style.dayNumberStrings.size(), 40);
    }

    void selectedAndTodayCells()
    {
        makeCalendar();
        const MonthCalendarStyle& style = MonthCalendarStyle::shared();
        auto groundOf = [this](const QImage& image, const QDateTime& date) {
            const qint64 index = view()->firstDayOfFirstWeek().daysTo(date);
            return dominantColour(image, view()->cellRect(int(index / 7), int(index % 7)));
        };
        m_calendar->setDay(utc(2015, 2, 17));
        QImage image = view()->grab().toImage();
        QCOMPARE(groundOf(image, utc(2015, 2, 17)), style.selectedDayBackgroundColor);
        QCOMPARE(groundOf(image, utc(2015, 2, 10)), style.currentDayBackgroundColor);
        QCOMPARE(groundOf(image, utc(2015, 2, 11)), style.defaultDayBackgroundColor);
        image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/monthcalendar-selected.png"));

        // Today selected: blue only, no grey cell anywhere.
        m_calendar->setDay(utc(2015, 2, 10));
        image = view()->grab().toImage();
        QCOMPARE(groundOf(image, utc(2015, 2, 10)), style.selectedDayBackgroundColor);
        QCOMPARE(groundOf(image, utc(2015, 2, 17)), style.defaultDayBackgroundColor);

        // A selected day of another month highlights nothing here.
        m_calendar->setDay(utc(2015, 3, 17));
        image = view()->grab().toImage();
        QCOMPARE(groundOf(image, utc(2015, 2, 17)), style.defaultDayBackgroundColor);
    }

    void bottomLineOnlyWhenAsked()
    {
        makeCalendar();
        const int bottom = view()->height() - 1;
        const QPoint inCell(int(view()->dayWidth() / 2), bottom);
        m_calendar->setDrawBottomLine(false);
        const QImage plain = view()->grab().toImage();
        m_calendar->setDrawBottomLine(true);
        const QImage lined = view()->grab().toImage();
        lined.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/monthcalendar-lines.png"));

        // A dark line along the lower edge only when asked for.
        QCOMPARE(QColor(plain.pixel(inCell)), MonthCalendarStyle::shared().defaultDayBackgroundColor);
        QVERIFY(QColor(lined.pixel(inCell)).lightness() < QColor(plain.pixel(inCell)).lightness());
    }
};

LORVENDALE_TEST_MAIN(MonthCalendarTest)
#include "tst_monthcalendar.moc"
