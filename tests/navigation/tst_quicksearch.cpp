#include "daypage/DayPageFixture.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/model/TextElement.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/search/editor/SearchEditViewController.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/search/page/SearchResultViewController.h"
#include "MacOS/search/page/SearchTemporaryEditViewController.h"
#include "MacOS/search/page/SearchViewController.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/search/sidebar/SelectionViewRow.h"
#include "MacOS/search/sidebar/SelectionViewTable.h"
#include "platform/appkit/Window.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/mainwindow/SearchTextField.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/ArrayController.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QTest>

using namespace daypagetest;
using Period = SearchTemporaryEditViewController::Period;

Q_DECLARE_METATYPE(std::optional<store::Predicate>)

namespace {

QList<QDateTime> datesOf(const appkit::ArrayController& list)
{
    QList<QDateTime> dates;
    for (const QVariant& object : list.arrangedObjects())
        dates.append(dynamic_cast<Day*>(object.value<store::ManagedObject*>())->date());
    std::sort(dates.begin(), dates.end());
    return dates;
}

QDateTime daysFrom(const QDateTime& date, int days)
{
    return DateAdditions::dateByAddingYears(date, 0, 0, days);
}

std::optional<store::Predicate> parsed(const char* text)
{
    return store::Predicate::parse(QString::fromUtf8(text));
}

} // namespace

// The toolbar's search field: the text searched for over the whole diary or a period, on a
// page of its own while the sidebar's selection waits.
class QuickSearchTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DayPageFixture> m_fixture;
    std::unique_ptr<MainWindowController> m_window;
    QDateTime m_today;
    // Days with "rain" in their text, and one with "sun".
    QList<QDateTime> m_rainDays;
    QDateTime m_sunDay;

    SelectionViewController* sidebar() const { return dynamic_cast<SelectionViewController*>(m_window->selectionViewController()); }
    SearchViewController* searchPage() const { return qobject_cast<SearchViewController*>(m_window->containerView()->currentViewController()); }
    DayViewController* dayPage() const { return qobject_cast<DayViewController*>(m_window->containerView()->currentViewController()); }
    SearchTemporaryEditViewController* periodBar() const
    {
        return searchPage() ? qobject_cast<SearchTemporaryEditViewController*>(searchPage()->editViewController()) : nullptr;
    }
    QList<PredicateSearch*> temporarySearches() const
    {
        return ContextAdditions::fetchObjectsOf<PredicateSearch>(m_fixture->context(), store::Predicate::parse(QStringLiteral("temporary=YES")));
    }
    // As the user types and presses Return.
    void enter(const QString& text)
    {
        SearchTextField* field = m_window->searchField();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QList<QDateTime> shownResults() const { return datesOf(*searchPage()->searchResultViewController()->arrayController()); }
    QList<QDateTime> rainDaysWithin(const QDateTime& from, const QDateTime& to) const
    {
        QList<QDateTime> within;
        for (const QDateTime& day : m_rainDays) {
            if (day >= from && day < to)
                within.append(day);
        }
        return within;
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerElementViewClasses();
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<SearchEngine>();
        registry.registerClass<SearchViewController>();
        registry.registerClass<SearchEditViewController>();
        registry.registerClass<SearchTemporaryEditViewController>();
        registry.registerClass<SelectionViewController>();
    }

    void init()
    {
        setLayout({QStringLiteral("Text")});
        m_fixture = std::make_unique<DayPageFixture>();
        for (PredicateSearch* search : ContextAdditions::fetchObjectsOf<PredicateSearch>(m_fixture->context(), store::Predicate()))
            m_fixture->context().deleteObject(search);
        // Rain today, earlier this week, month and year where the calendar has room, last year.
        m_today = DateAdditions::currentDiaryDateWithZeroTime();
        const int firstWeekday = SearchTemporaryEditViewController::firstWeekdayOfUsersCalendar();
        const QDateTime weekStart = daysFrom(m_today, -((DateAdditions::dayOfWeek(m_today) - firstWeekday + 7) % 7));
        const QDateTime monthStart = DateAdditions::dateWithYear(m_today.date().year(), m_today.date().month(), 1);
        const QDateTime yearStart = DateAdditions::dateWithYear(m_today.date().year(), 1, 1);
        m_rainDays = {weekStart, monthStart, yearStart, DateAdditions::dateByAddingYears(m_today, -1, 0, 0), m_today};
        std::sort(m_rainDays.begin(), m_rainDays.end());
        m_rainDays.erase(std::unique(m_rainDays.begin(), m_rainDays.end()), m_rainDays.end());
        for (const QDateTime& day : m_rainDays)
            m_fixture->diary()->dayWithDate(day)->textElement()->setText(appkit::AttributedText(QStringLiteral("rain on ") + day.toString(Qt::ISODate)));
        m_sunDay = DateAdditions::dateByAddingYears(m_today, -2, 0, 0);
        m_fixture->diary()->dayWithDate(m_sunDay)->textElement()->setText(appkit::AttributedText(QStringLiteral("sun and rain")));
        m_rainDays.prepend(m_sunDay);
        QVERIFY(ContextAdditions::save(m_fixture->context()));

        // Today at every start: the toolbar's search still brings back what it replaced.
        ConfigurationNode(QStringLiteral("General")).setValue(true, SelectionViewController::showCurrentDayAtStartupKey);
        m_window = std::make_unique<MainWindowController>(&m_fixture->database());
        m_window->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
        QVERIFY(sidebar());
        QVERIFY(m_window->searchField()->isEnabled());
    }

    void cleanup()
    {
        if (m_window)
            m_window->dispose();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_fixture.reset();
        QVERIFY(DiaryDatabaseController().deleteDatabase());
    }

    // The text is searched for over each period in turn; emptying the field shows again what
    // the sidebar showed before.
    void eachPeriodAndBackToTheSelection()
    {
        const QDateTime shownBefore = DateAdditions::dateWithYear(2019, 5, 5);
        sidebar()->selectDay(shownBefore);
        QVERIFY(dayPage());

        enter(QStringLiteral("  rain "));
        QVERIFY(searchPage());
        QVERIFY(!sidebar()->selectedViewDescriptor());
        QCOMPARE(m_window->searchField()->text(), QStringLiteral("  rain "));
        QCOMPARE(temporarySearches().size(), 1);
        PredicateSearch* search = temporarySearches().first();
        QCOMPARE(search->title(), QStringLiteral("rain"));
        QCOMPARE(searchPage()->search(), search);
        QVERIFY(periodBar());
        QVERIFY(periodBar()->buttonFor(Period::Ever)->isChecked());
        // The day button counts from the day shown when the search began.
        QCOMPARE(periodBar()->day(), shownBefore);
        QVERIFY(periodBar()->buttonFor(Period::Day)->text().contains(QStringLiteral("2019")));
        QTRY_COMPARE(shownResults(), m_rainDays);

        const QDateTime yearStart = DateAdditions::dateWithYear(m_today.date().year(), 1, 1);
        const QDateTime monthStart = DateAdditions::dateWithYear(m_today.date().year(), m_today.date().month(), 1);
        const int firstWeekday = SearchTemporaryEditViewController::firstWeekdayOfUsersCalendar();
        const QDateTime weekStart = daysFrom(m_today, -((DateAdditions::dayOfWeek(m_today) - firstWeekday + 7) % 7));
        const QList<std::pair<Period, QList<QDateTime>>> periods = {
            {Period::Year, rainDaysWithin(yearStart, DateAdditions::dateByAddingYears(yearStart, 1, 0, 0))},
            {Period::Month, rainDaysWithin(monthStart, DateAdditions::dateByAddingYears(monthStart, 0, 1, 0))},
            {Period::Week, rainDaysWithin(weekStart, daysFrom(weekStart, 7))},
            {Period::Day, {}},
            {Period::Ever, m_rainDays},
        };
        for (const auto& [period, expected] : periods) {
            periodBar()->buttonFor(period)->click();
            QVERIFY(periodBar()->buttonFor(period)->isChecked());
            for (Period other : {Period::Ever, Period::Year, Period::Month, Period::Week, Period::Day})
                QCOMPARE(periodBar()->buttonFor(other)->isChecked(), other == period);
            QCOMPARE(search->title(), QStringLiteral("rain"));
            QTRY_COMPARE(shownResults(), expected);
        }

        // Another text keeps the page and the period.
        periodBar()->buttonFor(Period::Year)->click();
        SearchViewController* page = searchPage();
        enter(QStringLiteral("sun"));
        QCOMPARE(searchPage(), page);
        QCOMPARE(search->title(), QStringLiteral("sun"));
        QVERIFY(search->predicate().contains(QStringLiteral("Date >=")));
        QTRY_COMPARE(shownResults(), QList<QDateTime>{});
        periodBar()->buttonFor(Period::Ever)->click();
        QTRY_COMPARE(shownResults(), QList<QDateTime>{m_sunDay});

        enter(QString());
        QVERIFY(dayPage());
        QCOMPARE(dayPage()->calendarDay(), shownBefore);
        QCOMPARE(sidebar()->selectedDay(), shownBefore);
        QCOMPARE(temporarySearches().size(), 1);
    }

    // Blanks are no text: on a day page nothing happens, a search page closes. A search that
    // began on another page counts the day button from today.
    void blanksAreNoText()
    {
        sidebar()->selectDay(DateAdditions::dateWithYear(2020, 1, 1));
        enter(QStringLiteral("   "));
        QVERIFY(dayPage());
        QVERIFY(temporarySearches().isEmpty());

        sidebar()->removeSelection();
        QVERIFY(!dayPage());
        enter(QStringLiteral("rain"));
        QVERIFY(searchPage());
        QCOMPARE(periodBar()->day().date(), DateAdditions::currentDiaryDate().date());
        enter(QStringLiteral("  "));
        QVERIFY(!searchPage());
    }

    // Older versions could leave several temporary searches: one stays. Keeping the search
    // lists it in the sidebar and selects it; the next search makes a new temporary one.
    void keepingTheSearch()
    {
        for (int i = 0; i < 2; ++i) {
            PredicateSearch* old = PredicateSearch::insert(&m_fixture->context());
            old->setTemporary(true);
            old->setTitle(QStringLiteral("old"));
            old->setPredicate(QStringLiteral("Page CONTAINS 'old'"));
            old->setDiary(m_fixture->diary());
        }
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        enter(QStringLiteral("rain"));
        QCOMPARE(temporarySearches().size(), 1);
        PredicateSearch* kept = temporarySearches().first();
        QTRY_COMPARE(shownResults(), m_rainDays);

        periodBar()->saveButton()->click();
        QVERIFY(!kept->temporary());
        QVERIFY(sidebar()->selectedSearchRow());
        QCOMPARE(sidebar()->selectedSearchRow()->modelObject(), static_cast<store::ManagedObject*>(kept));
        // The saved search's page carries the criteria editor, and the field is emptied.
        QVERIFY(searchPage());
        QVERIFY(qobject_cast<SearchEditViewController*>(searchPage()->editViewController()));
        QVERIFY(m_window->searchField()->text().isEmpty());
        QCOMPARE(kept->title(), QStringLiteral("rain"));

        enter(QStringLiteral("sun"));
        QCOMPARE(temporarySearches().size(), 1);
        QVERIFY(temporarySearches().first() != kept);
        QCOMPARE(kept->title(), QStringLiteral("rain"));
    }

    // The text replaces the right side of every comparison on the page, and nothing else.
    void replacingTheText_data()
    {
        QTest::addColumn<std::optional<store::Predicate>>("predicate");
        QTest::addColumn<QString>("replaced");
        QTest::newRow("one comparison") << parsed("Page CONTAINS 'a'") << QStringLiteral("Page CONTAINS \"new\"");
        QTest::newRow("with a period") << parsed("Page CONTAINS 'a' AND Date >= 5")
                                       << QStringLiteral("Page CONTAINS \"new\" AND Date >= 5");
        QTest::newRow("nested") << parsed("(Page CONTAINS 'a' OR Text CONTAINS 'b') AND Page CONTAINS 'c'")
                                << QStringLiteral("(Page CONTAINS \"new\" OR Text CONTAINS \"b\") AND Page CONTAINS \"new\"");
        QTest::newRow("other key") << parsed("Text CONTAINS 'a'") << QStringLiteral("Text CONTAINS \"a\"");
        QTest::newRow("nothing") << std::optional<store::Predicate>() << QString();
    }
    void replacingTheText()
    {
        QFETCH(std::optional<store::Predicate>, predicate);
        QFETCH(QString, replaced);
        const std::optional<store::Predicate> copy = MainWindowController::copyPredicate(
            predicate, store::Expression::constant(QStringLiteral("new")), store::Expression::keyPath(QStringLiteral("Page")));
        QCOMPARE(copy ? copy->predicateFormat() : QString(), replaced);
        // Without an expression to put in, the predicate stays.
        QCOMPARE(MainWindowController::copyPredicate(predicate, std::nullopt, store::Expression::keyPath(QStringLiteral("Page"))), predicate);
        // The text the period bar finds is the first on the page.
        if (copy && replaced.startsWith(QStringLiteral("Page")))
            QCOMPARE(SearchTemporaryEditViewController::searchTextInPredicate(copy), std::optional<QString>(QStringLiteral("new")));
    }

    // The week runs from the user's first weekday through the six days after it.
    void theWeek_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QDateTime>("from");
        // 15 May 2024 is a Wednesday.
        const QDateTime wednesday(QDate(2024, 5, 15), QTime(14, 30), Qt::UTC);
        QTest::newRow("Monday first") << wednesday << 2 << QDateTime(QDate(2024, 5, 13), QTime(14, 30), Qt::UTC);
        QTest::newRow("Sunday first") << wednesday << 1 << QDateTime(QDate(2024, 5, 12), QTime(14, 30), Qt::UTC);
        QTest::newRow("on the first weekday") << wednesday << 4 << wednesday;
        QTest::newRow("across a year's end") << QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC) << 2
                                             << QDateTime(QDate(2024, 12, 30), QTime(9, 0), Qt::UTC);
    }
    void theWeek()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, firstWeekday);
        QFETCH(QDateTime, from);
        const store::Predicate week = SearchTemporaryEditViewController::periodPredicate(Period::Week, QStringLiteral("x"), now, now, firstWeekday);
        QCOMPARE(week.predicateFormat(),
                 store::Predicate::parse(QStringLiteral("Page CONTAINS %@ AND Date>=%@ AND Date<%@"), {QStringLiteral("x"), from, daysFrom(from, 7)})
                     .predicateFormat());
    }

    // Leaving the field puts its text first among the recent searches, once.
    void recentSearches()
    {
        SearchTextField* field = m_window->searchField();
        field->setRecentSearches({QStringLiteral("sun"), QStringLiteral("rain"), QStringLiteral("fog")});
        field->setText(QStringLiteral(" rain "));
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &leaving);
        QCOMPARE(field->recentSearches(), (QStringList{QStringLiteral("rain"), QStringLiteral("sun"), QStringLiteral("fog")}));
        field->setText(QStringLiteral("  "));
        QCoreApplication::sendEvent(field, &leaving);
        QCOMPARE(field->recentSearches().size(), 3);
        QStringList many;
        for (int i = 0; i < 20; ++i)
            many = SearchTextField::recentSearchesWith(many, QString::number(i));
        QCOMPARE(many.size(), SearchTextField::maximumRecentSearches);
        QCOMPARE(many.first(), QStringLiteral("19"));
    }

    // Typing waits for a pause before it searches; the window takes every key meanwhile.
    void typingWaitsForAPause()
    {
        SearchTextField* field = m_window->searchField();
        QTest::keyClicks(field, QStringLiteral("rai"));
        QVERIFY(!searchPage());
        QTRY_VERIFY(searchPage());
        QCOMPARE(temporarySearches().first()->title(), QStringLiteral("rai"));
        QTRY_COMPARE(shownResults(), m_rainDays);
    }
};

LORVENDALE_TEST_MAIN(QuickSearchTest)
#include "tst_quicksearch.moc"
