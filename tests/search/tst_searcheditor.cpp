#include "SearchFixture.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/search/editor/SearchEditViewController.h"
#include "MacOS/search/editor/SearchPredicateValueTransformer.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/PredicateEditor.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace searchtest;
using RowType = appkit::PredicateEditor::RowType;

namespace {

// The rows as words: a compound row as its menu's choice, a criterion as key, operator and
// value, each indented by its depth.
QStringList rowsOf(const appkit::PredicateEditor& editor)
{
    QStringList rows;
    for (int row = 0; row < editor.numberOfRows(); ++row) {
        int depth = 0;
        for (int parent = editor.parentRowForRow(row); parent >= 0; parent = editor.parentRowForRow(parent))
            ++depth;
        QStringList words;
        for (QWidget* control : editor.displayValuesForRow(row)) {
            if (auto* menu = qobject_cast<QComboBox*>(control))
                words.append(menu->currentText());
            else if (auto* text = qobject_cast<QLineEdit*>(control))
                words.append(QLatin1Char('"') + text->text() + QLatin1Char('"'));
            else if (auto* date = qobject_cast<QDateEdit*>(control))
                words.append(date->date().toString(Qt::ISODate));
            else if (auto* number = qobject_cast<QSpinBox*>(control))
                words.append(QString::number(number->value()));
            else if (auto* label = qobject_cast<QLabel*>(control))
                words.append(label->text());
        }
        rows.append(QString(depth * 2, QLatin1Char(' ')) + words.join(QLatin1Char(' ')));
    }
    return rows;
}

} // namespace

// The criteria strip of a saved search: what it shows of the stored predicate, and what the
// user's changes write back and find.
class SearchEditorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SearchFixture> m_fixture;
    std::unique_ptr<SearchEditViewController> m_editor;

    SearchEditViewController* open(PredicateSearch* search)
    {
        close();
        m_editor = std::make_unique<SearchEditViewController>();
        if (!m_editor->initWithSearch(search))
            return nullptr;
        m_editor->view()->resize(700, m_editor->view()->height());
        m_editor->view()->show();
        return m_editor.get();
    }
    void close()
    {
        if (m_editor)
            DisposeCenter::sharedCenter().dispose(m_editor.get());
        m_editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    appkit::PredicateEditor& editor() { return *m_editor->predicateEditor(); }
    template <class Control>
    Control* control(int row, int place)
    {
        return qobject_cast<Control*>(editor().displayValuesForRow(row).value(place));
    }
    // As the user picks from a row's menu.
    void choose(int row, int place, const QString& title)
    {
        auto* menu = control<QComboBox>(row, place);
        QVERIFY(menu);
        const int index = menu->findText(title);
        QVERIFY2(index >= 0, qPrintable(title));
        menu->setCurrentIndex(index);
        Q_EMIT menu->activated(index);
    }
    void type(int row, const QString& text)
    {
        auto* field = control<QLineEdit>(row, 2);
        QVERIFY(field);
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void add(int row) { static_cast<QToolButton*>(editor().addButtonForRow(row))->click(); }
    // The days the engine finds for what is stored, as the search page shows them.
    QList<int> engineDays(PredicateSearch* search)
    {
        if (!m_fixture->save())
            return {-1};
        search->setIsDirty(true);
        m_fixture->engine().beginSearch(search);
        QList<int> days;
        const bool evaluated = QTest::qWaitFor([&] {
            days = daysOfMonth(search->days());
            return !search->isFetching() && !search->isDirty();
        });
        if (!evaluated)
            qWarning("the search was not evaluated in time");
        m_fixture->engine().endSearch(search);
        return days;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<SearchFixture>();
        m_fixture->addText(3, QStringLiteral("Rain in the garden"));
        m_fixture->addText(5, QStringLiteral("More rain"));
        m_fixture->addText(9, QStringLiteral("Sun at last"));
        m_fixture->setFeeling(9, 2);
        QVERIFY(m_fixture->save());
    }
    void cleanup()
    {
        close();
        m_fixture.reset();
    }

    // What the user builds in the rows is stored as one predicate; opened again it shows the
    // same rows, and the search engine finds the days the rows describe.
    void anEditedSearchReadsBackAndFindsTheSameDays()
    {
        PredicateSearch* search = m_fixture->addSearch(QString());
        QVERIFY(m_fixture->save());
        QVERIFY(open(search));
        QCOMPARE(rowsOf(editor()), (QStringList{QStringLiteral("All of the following are true"), QStringLiteral("  Anywhere on the page contains \"\"")}));
        QCOMPARE(search->predicate(), QStringLiteral("Page CONTAINS ''"));

        choose(1, 0, QStringLiteral("Text"));
        type(1, QStringLiteral("rain"));
        add(1);
        choose(2, 0, QStringLiteral("Date"));
        // A new date criterion starts on today, not on the template date.
        QCOMPARE(control<QDateEdit>(2, 2)->date(), DateAdditions::currentDiaryDate().date());
        choose(2, 1, QStringLiteral("is on or after"));
        control<QDateEdit>(2, 2)->setDate(QDate(2024, 3, 4));
        const QStringList rows{QStringLiteral("All of the following are true"), QStringLiteral("  Text contains \"rain\""),
                               QStringLiteral("  Date is on or after 2024-03-04")};
        QCOMPARE(rowsOf(editor()), rows);
        QCOMPARE(m_fixture->daysFound(search->predicate()), QList<int>{5});
        QCOMPARE(engineDays(search), QList<int>{5});

        // Any of them, and a group that asks for a good feeling.
        choose(0, 0, QStringLiteral("Any"));
        static_cast<QToolButton*>(editor().addButtonForRow(2))->menu()->actions().at(1)->trigger();
        QCOMPARE(editor().rowTypeForRow(3), RowType::Compound);
        choose(4, 0, QStringLiteral("Feeling"));
        choose(4, 1, QStringLiteral("is at least"));
        control<QSpinBox>(4, 2)->setValue(1);
        add(4);
        type(5, QStringLiteral("sun"));
        const QStringList grouped = {QStringLiteral("Any of the following are true"), QStringLiteral("  Text contains \"rain\""),
                                     QStringLiteral("  Date is on or after 2024-03-04"), QStringLiteral("  All of the following are true"),
                                     QStringLiteral("    Feeling is at least 1"), QStringLiteral("    Anywhere on the page contains \"sun\"")};
        QCOMPARE(rowsOf(editor()), grouped);
        const QString stored = search->predicate();
        QCOMPARE(m_fixture->daysFound(stored), (QList<int>{3, 5, 9}));
        QCOMPARE(engineDays(search), (QList<int>{3, 5, 9}));

        QVERIFY(m_fixture->save());
        close();
        QVERIFY(open(search));
        QCOMPARE(rowsOf(editor()), grouped);
        QCOMPARE(SearchPredicateValueTransformer::reverseTransformedValue(editor().objectValue()), std::optional<QString>(stored));
        QCOMPARE(search->predicate(), stored);
    }

    // A search opens with one compound row on top, whatever it holds.
    void opening_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("storedAfterwards");
        const QString all = QStringLiteral("All of the following are true");
        QTest::newRow("no predicate") << QString() << QStringList{all, QStringLiteral("  Anywhere on the page contains \"\"")}
                                      << QStringLiteral("Page CONTAINS ''");
        QTest::newRow("one criterion") << QStringLiteral("Text CONTAINS 'sun'") << QStringList{all, QStringLiteral("  Text contains \"sun\"")}
                                       << QStringLiteral("Text CONTAINS 'sun'");
        QTest::newRow("compound") << QStringLiteral("Places CONTAINS \"Bern\" OR Feeling < -1")
                                  << QStringList{QStringLiteral("Any of the following are true"), QStringLiteral("  Places contains \"Bern\""),
                                                 QStringLiteral("  Feeling is less than -1")}
                                  << QStringLiteral("Places CONTAINS \"Bern\" OR Feeling < -1");
        QTest::newRow("nested") << QStringLiteral("(Emails CONTAINS \"a\" AND Chats CONTAINS \"b\") OR News CONTAINS \"c\"")
                                << QStringList{QStringLiteral("Any of the following are true"), QStringLiteral("  All of the following are true"),
                                               QStringLiteral("    Mails contains \"a\""), QStringLiteral("    Chats contains \"b\""),
                                               QStringLiteral("  News contains \"c\"")}
                                << QStringLiteral("(Emails CONTAINS \"a\" AND Chats CONTAINS \"b\") OR News CONTAINS \"c\"");
        // Text that does not parse, or criteria the strip does not offer, leave the rows of a
        // new search, and the stored text as it was until the user changes something.
        QTest::newRow("does not parse") << QStringLiteral("Page CONTAINS") << QStringList{all, QStringLiteral("  Anywhere on the page contains \"\"")}
                                        << QStringLiteral("Page CONTAINS");
        QTest::newRow("not offered") << QStringLiteral("Text BEGINSWITH 'x'") << QStringList{all, QStringLiteral("  Anywhere on the page contains \"\"")}
                                     << QStringLiteral("Text BEGINSWITH 'x'");
    }
    void opening()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        QFETCH(QString, storedAfterwards);
        PredicateSearch* search = m_fixture->addSearch(stored);
        int posted = 0;
        foundation::NotificationCenter::defaultCenter().addObserver(this, Search::filterUpdatedNotificationName, search,
                                                                    [&posted](const foundation::Notification&) { ++posted; });
        QVERIFY(open(search));
        foundation::NotificationCenter::defaultCenter().removeObserver(this, Search::filterUpdatedNotificationName);
        QCOMPARE(rowsOf(editor()), rows);
        QCOMPARE(search->predicate(), storedAfterwards);
        // Only a search without a predicate is given one.
        QCOMPARE(posted, stored.isEmpty() ? 1 : 0);
        QCOMPARE(editor().rowTypeForRow(0), RowType::Compound);
    }

    // Every change the user makes is written once; a text being typed is written when done.
    void eachChangeIsWrittenOnce()
    {
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("Text CONTAINS 'sun'"));
        QVERIFY(open(search));
        int posted = 0;
        foundation::NotificationCenter::defaultCenter().addObserver(this, Search::filterUpdatedNotificationName, search,
                                                                    [&posted](const foundation::Notification&) { ++posted; });
        auto* field = control<QLineEdit>(1, 2);
        QTest::keyClicks(field, QStringLiteral("ny"));
        QCOMPARE(posted, 0);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(posted, 1);
        QCOMPARE(m_fixture->daysFound(search->predicate()), QList<int>{});
        QCOMPARE(rowsOf(editor()).at(1), QStringLiteral("  Text contains \"sunny\""));
        QVERIFY(search->predicate().contains(QStringLiteral("\"sunny\"")));
        // Choosing what is chosen already changes nothing.
        choose(1, 0, QStringLiteral("Text"));
        QCOMPARE(posted, 1);
        choose(1, 0, QStringLiteral("Topics"));
        QCOMPARE(posted, 2);
        // A text typed into one row counts when another row is added.
        QTest::keyClicks(control<QLineEdit>(1, 2), QStringLiteral("!"));
        add(1);
        QCOMPARE(posted, 3);
        QCOMPARE(rowsOf(editor()).mid(1), (QStringList{QStringLiteral("  Topics contains \"sunny!\""), QStringLiteral("  Anywhere on the page contains \"\"")}));
        foundation::NotificationCenter::defaultCenter().removeObserver(this, Search::filterUpdatedNotificationName);
    }

    // The strip is as high as its rows and its margins; the last criterion stays; a date the
    // user set to the template date is moved to today at the next change of the rows.
    void theStripFollowsItsRows()
    {
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("Date == %@"));
        search->setPredicate(store::Predicate::parse(QStringLiteral("Date == %@"), {diarytest::utc(2024, 3, 9)}));
        QVERIFY(open(search));
        const int rowHeight = editor().rowHeight();
        QCOMPARE(m_editor->view()->height(), 2 * rowHeight + 2 * SearchEditViewController::margin);
        QVERIFY(!editor().removeButtonForRow(1)->isEnabled());
        QVERIFY(!editor().removeButtonForRow(0)->isEnabled());
        QCOMPARE(m_fixture->daysFound(search->predicate()), QList<int>{9});

        add(1);
        QCOMPARE(m_editor->view()->height(), 3 * rowHeight + 2 * SearchEditViewController::margin);
        QCOMPARE(editor().height(), 3 * rowHeight);
        QVERIFY(editor().removeButtonForRow(1)->isEnabled());
        control<QDateEdit>(1, 2)->setDate(m_editor->templateDate());
        QCOMPARE(control<QDateEdit>(1, 2)->date(), m_editor->templateDate());
        static_cast<QToolButton*>(editor().removeButtonForRow(2))->click();
        QCOMPARE(m_editor->view()->height(), 2 * rowHeight + 2 * SearchEditViewController::margin);
        QCOMPARE(control<QDateEdit>(1, 2)->date(), DateAdditions::currentDiaryDate().date());
    }

    // Removing the last criterion of a group removes the group, which would otherwise match
    // everything or nothing.
    void aGroupGoesWithItsLastCriterion()
    {
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("Text CONTAINS 'rain' OR (Feeling > 1 AND Text CONTAINS 'sun')"));
        QVERIFY(open(search));
        QCOMPARE(editor().numberOfRows(), 5);
        static_cast<QToolButton*>(editor().removeButtonForRow(4))->click();
        static_cast<QToolButton*>(editor().removeButtonForRow(3))->click();
        QCOMPARE(rowsOf(editor()), (QStringList{QStringLiteral("Any of the following are true"), QStringLiteral("  Text contains \"rain\"")}));
        QCOMPARE(m_fixture->daysFound(search->predicate()), (QList<int>{3, 5}));
    }

    // Rows rebuilt under a focused control give the focus to the same place of the new rows, not
    // to whatever follows in the window (the toolbar's search field would start a search).
    void theFocusStaysInTheRows_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("focusedRow");
        QTest::addColumn<QString>("focusedControl");
        QTest::addColumn<int>("rows");
        QTest::newRow("another criterion") << QStringLiteral("add") << 1 << QStringLiteral("add") << 4;
        // The one criterion left cannot go: the focus goes to the value before its button.
        QTest::newRow("a criterion removed") << QStringLiteral("remove") << 1 << QStringLiteral("value") << 2;
        QTest::newRow("another key") << QStringLiteral("key") << 2 << QStringLiteral("key") << 3;
    }
    void theFocusStaysInTheRows()
    {
        QFETCH(QString, action);
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("Text CONTAINS 'rain' AND Feeling > 1"));
        QVERIFY(open(search));
        QWidget* window = m_editor->view();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (action == QLatin1String("add")) {
            editor().addButtonForRow(1)->setFocus();
            add(1);
        } else if (action == QLatin1String("remove")) {
            editor().removeButtonForRow(1)->setFocus();
            static_cast<QToolButton*>(editor().removeButtonForRow(1))->click();
        } else {
            control<QComboBox>(2, 0)->setFocus();
            choose(2, 0, QStringLiteral("Date"));
        }
        QTEST(editor().numberOfRows(), "rows");
        QFETCH(int, focusedRow);
        QFETCH(QString, focusedControl);
        QWidget* expected = focusedControl == QLatin1String("add")     ? editor().addButtonForRow(focusedRow)
                            : focusedControl == QLatin1String("value") ? editor().displayValuesForRow(focusedRow).value(2)
                                                                       : editor().displayValuesForRow(focusedRow).value(0);
        QVERIFY(expected);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused == expected || expected->isAncestorOf(focused), focused ? focused->metaObject()->className() : "nothing");
    }

    void theTransformer_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("predicate");
        QTest::newRow("text") << QVariant(QStringLiteral("Page CONTAINS 'a'")) << true;
        QTest::newRow("blank") << QVariant(QStringLiteral("  ")) << false;
        QTest::newRow("malformed") << QVariant(QStringLiteral("Page CONTAINS (")) << false;
        QTest::newRow("no string") << QVariant(42) << false;
        QTest::newRow("nothing") << QVariant() << false;
    }
    void theTransformer()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, predicate);
        const std::optional<store::Predicate> parsed = SearchPredicateValueTransformer::transformedValue(value);
        QCOMPARE(parsed.has_value(), predicate);
        if (parsed)
            QCOMPARE(SearchPredicateValueTransformer::reverseTransformedValue(parsed), std::optional<QString>(QStringLiteral("Page CONTAINS \"a\"")));
        QVERIFY(!SearchPredicateValueTransformer::reverseTransformedValue(std::nullopt));
    }
};

LORVENDALE_TEST_MAIN(SearchEditorTest)
#include "tst_searcheditor.moc"
