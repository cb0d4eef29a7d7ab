#include "daypage/DayPageFixture.h"
#include "support/Gate.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/search/page/SearchEditing.h"
#include "MacOS/search/page/SearchResultViewController.h"
#include "MacOS/search/page/SearchViewController.h"
#include "MacOS/search/page/SearchViewSplitter.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/ArrayController.h"
#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <atomic>

using namespace daypagetest;

namespace {

QList<QDateTime> datesOf(const appkit::ArrayController& list)
{
    QList<QDateTime> dates;
    for (const QVariant& object : list.arrangedObjects())
        dates.append(dynamic_cast<Day*>(object.value<store::ManagedObject*>())->date());
    return dates;
}

// Stands in for the criteria editor of a saved search: a strip 30 high.
class FakeCriteriaEditor : public appkit::ViewController, public SearchCriteriaEditing {
    Q_OBJECT
public:
    Q_INVOKABLE FakeCriteriaEditor() = default;
    bool initWithSearch(Search* search) override
    {
        this->search = search;
        return true;
    }
    Search* search = nullptr;

protected:
    QWidget* loadView() override
    {
        auto* strip = new QWidget;
        strip->resize(100, 30);
        return strip;
    }
};

// Stands in for the period bar of the toolbar's search: a strip 24 high.
class FakePeriodBar : public appkit::ViewController, public TemporarySearchEditing {
    Q_OBJECT
public:
    Q_INVOKABLE FakePeriodBar() = default;
    bool initWithSearch(Search* search, const QDateTime& day) override
    {
        this->search = search;
        this->day = day;
        return true;
    }
    Search* search = nullptr;
    QDateTime day;

protected:
    QWidget* loadView() override
    {
        auto* strip = new QWidget;
        strip->resize(100, 24);
        return strip;
    }
};

// The program's search engine, held inside a rebuild of its indexes until the test lets it go.
testsupport::Gate rebuildGate;
std::atomic<bool> rebuildHeld = false;

class HeldSearchEngine : public SearchEngine {
    Q_OBJECT
public:
    Q_INVOKABLE HeldSearchEngine()
    {
        setWorkerHook([](const QString& step) {
            if (step == QLatin1String("rebuild") && rebuildHeld.exchange(false))
                rebuildGate.enterAndWait();
        });
    }
};

} // namespace

// The page of a search: the days found above, the selected one below with its hits.
class SearchPageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DayPageFixture> m_fixture;
    std::unique_ptr<SearchViewController> m_page;

    store::Context& context() { return m_fixture->context(); }
    SearchResultViewController* results() const { return m_page->searchResultViewController(); }
    appkit::ArrayController& list() const { return *results()->arrayController(); }

    void writeText(const QDateTime& date, const QString& text)
    {
        m_fixture->diary()->dayWithDate(date)->textElement()->setText(appkit::AttributedText(text));
    }
    PredicateSearch* addSearch(const QString& predicate, bool temporary = false)
    {
        auto* search = PredicateSearch::insert(&context());
        search->setDiary(m_fixture->diary());
        search->setTitle(QStringLiteral("Rain"));
        search->setTemporary(temporary);
        search->setPredicate(predicate);
        if (!ContextAdditions::save(context()))
            return nullptr;
        return search;
    }
    SearchViewController* openPage(Search* search)
    {
        auto descriptor = ManagedObjectViewDescriptor::make({}, QStringLiteral("SearchViewController"), search->objectID().uriRepresentation());
        descriptor->setDatabase(&m_fixture->database());
        m_page = std::make_unique<SearchViewController>();
        if (!m_page->initWithDescriptor(descriptor))
            return nullptr;
        m_page->view()->resize(900, 700);
        m_page->view()->show();
        return m_page.get();
    }
    void closePage()
    {
        DisposeCenter::sharedCenter().dispose(m_page.get());
        m_page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ElementContainerViewController* textBox() const
    {
        for (ElementContainerViewController* box : m_page->dayViewController()->elementBoxes()) {
            if (box->elementInfo()->id() == QStringLiteral("Text"))
                return box;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerElementViewClasses();
        foundation::ClassRegistry::shared().registerClass<SearchEngine>();
        foundation::ClassRegistry::shared().registerClass<SearchViewController>();
        foundation::ClassRegistry::shared().registerClass(SearchCriteriaEditing::className, &FakeCriteriaEditor::staticMetaObject);
        foundation::ClassRegistry::shared().registerClass(TemporarySearchEditing::className, &FakePeriodBar::staticMetaObject);
    }
    void init()
    {
        setLayout({QStringLiteral("Text"), QStringLiteral("Feeling")});
        m_fixture = std::make_unique<DayPageFixture>();
        writeText(day(2021, 4, 6), QStringLiteral("Rain all day"));
        writeText(day(2021, 4, 9), QStringLiteral("Sun, then rain"));
        writeText(day(2021, 4, 12), QStringLiteral("Dry and warm"));
        QVERIFY(ContextAdditions::save(context()));
    }
    void cleanup()
    {
        if (m_page)
            closePage();
        m_fixture.reset();
        QVERIFY(DiaryDatabaseController().deleteDatabase());
        for (const QString& key : {SearchViewController::configurationKey, SearchResultViewController::configurationKey}) {
            ConfigurationNode node(key);
            node.setValue({}, SearchViewController::splitPositionKey);
            node.setValue({}, SearchResultViewController::sortDescriptorDataKey);
        }
    }

    void resultsAppearWithTheFirstDayShownAndMarked()
    {
        PredicateSearch* search = addSearch(QStringLiteral("Page CONTAINS \"rain\""));
        QVERIFY(openPage(search));
        QSignalSpy dayChanges(m_page.get(), &SearchViewController::currentDayChanged);
        // The evaluation runs on the engine's worker: nothing to show at first.
        QVERIFY(list().arrangedObjects().isEmpty());
        QVERIFY(!m_page->isPrintable());
        QVERIFY(!results()->noSearchResults()->isHidden());

        QTRY_COMPARE(datesOf(list()), (QList<QDateTime>{day(2021, 4, 9), day(2021, 4, 6)}));
        QCOMPARE(m_page->currentDay()->date(), day(2021, 4, 9));
        QCOMPARE(m_page->dayViewController()->calendarDay(), day(2021, 4, 9));
        QVERIFY(m_page->isPrintable());
        QVERIFY(!dayChanges.isEmpty());
        QVERIFY(results()->noSearchResults()->isHidden());
        QCOMPARE(results()->tableView()->model()->rowCount(), 2);
        QCOMPARE(results()->tableView()->model()->index(1, 1).data().toString(), QStringLiteral("Rain all day"));
        // The hits are marked on the page below.
        QTRY_VERIFY(!textBox()->highlights().isEmpty());
        // No previous or next day on a search page, also while a day is shown.
        QCOMPARE(m_page->enableNavigationButtons(), std::optional<bool>(false));

        m_page->view()->grab().save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/searchpage.png"));
    }

    // While the indexes are rebuilt (an old diary's first start, a damaged index) the page says
    // so instead of "No days found", also over days stored from an earlier search, and shows the
    // search's answer when it comes.
    void thePageSaysWhileTheIndexesAreRebuilt_data()
    {
        QTest::addColumn<bool>("storedDays");
        QTest::newRow("a search never answered") << false;
        QTest::newRow("a search with stored days") << true;
    }
    void thePageSaysWhileTheIndexesAreRebuilt()
    {
        QFETCH(bool, storedDays);
        PredicateSearch* search = addSearch(QStringLiteral("Page CONTAINS \"rain\""));
        if (storedDays) {
            QVERIFY(openPage(search));
            QTRY_COMPARE(list().arrangedObjects().size(), 2);
            QVERIFY(results()->rebuildNotice()->isHidden());
            closePage();
            QVERIFY(ContextAdditions::save(context()));
        }
        m_fixture.reset();
        QVERIFY(QFile::remove(DiaryDatabaseController::databasePath() + QStringLiteral("/textindex")));
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass(QStringLiteral("SearchEngine"), &HeldSearchEngine::staticMetaObject);
        rebuildHeld = true;
        bool held = false;
        const auto release = qScopeGuard([&registry, &held] {
            rebuildHeld = false;
            if (held)
                rebuildGate.open();
            registry.registerClass<SearchEngine>();
        });
        m_fixture = std::make_unique<DayPageFixture>();
        held = rebuildGate.waitUntilEntered();
        QVERIFY(held);
        search = ContextAdditions::fetchObjectOf<PredicateSearch>(context(), store::Predicate());
        QVERIFY(search);
        QCOMPARE(search->days().size(), storedDays ? 2 : 0);

        QVERIFY(openPage(search));
        QLabel* notice = results()->rebuildNotice();
        QTRY_VERIFY(!notice->isHidden());
        QVERIFY(notice->text().contains(QStringLiteral("search indexes are being rebuilt")));
        QVERIFY(notice->text().contains(storedDays ? QStringLiteral("may change") : QStringLiteral("will show here")));
        QVERIFY(results()->noSearchResults()->isHidden());
        QCOMPARE(list().arrangedObjects().size(), storedDays ? 2 : 0);
        m_page->view()->grab().save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/searchpage-rebuilding-%1.png").arg(storedDays ? "stored" : "new"));

        held = false;
        rebuildGate.open();
        QTRY_VERIFY(notice->isHidden());
        QCOMPARE(datesOf(list()), (QList<QDateTime>{day(2021, 4, 9), day(2021, 4, 6)}));
        QVERIFY(results()->noSearchResults()->isHidden());
        QVERIFY(!qobject_cast<SearchEngine*>(m_fixture->database().searchEngine())->isRebuildingIndexes());
    }

    void theUsersChoiceStaysWhileResultsComeAndGo()
    {
        PredicateSearch* search = addSearch(QStringLiteral("Page CONTAINS \"rain\""));
        QVERIFY(openPage(search));
        QTRY_COMPARE(list().arrangedObjects().size(), 2);
        list().setSelectionIndex(1);
        QCOMPARE(m_page->currentDay()->date(), day(2021, 4, 6));

        writeText(day(2021, 4, 20), QStringLiteral("More rain"));
        // The engine's next turn, without waiting for it.
        qobject_cast<SearchEngine*>(m_fixture->database().searchEngine())->refreshSearch(QStringLiteral("test"));
        QTRY_COMPARE(list().arrangedObjects().size(), 3);
        QCOMPARE(m_page->currentDay()->date(), day(2021, 4, 6));

        // All results gone: nothing shown, nothing to print.
        QSignalSpy printable(m_page.get(), &SearchViewController::isPrintableChanged);
        search->setPredicate(QStringLiteral("Page CONTAINS \"hail\""));
        QTRY_VERIFY(list().arrangedObjects().isEmpty());
        QCOMPARE(m_page->currentDay(), nullptr);
        QVERIFY(!m_page->dayViewController()->calendarDay().isValid());
        QVERIFY(!m_page->isPrintable());
        QCOMPARE(printable.size(), 1);
        QVERIFY(!m_page->print());

        // When results come back, the first is chosen again.
        search->setPredicate(QStringLiteral("Page CONTAINS \"dry\""));
        QTRY_COMPARE(list().arrangedObjects().size(), 1);
        QCOMPARE(m_page->currentDay()->date(), day(2021, 4, 12));
        QVERIFY(m_page->isPrintable());
    }

    void sortOrderIsKept()
    {
        PredicateSearch* search = addSearch(QStringLiteral("Page CONTAINS \"rain\""));
        QVERIFY(openPage(search));
        QTRY_COMPARE(list().arrangedObjects().size(), 2);
        // The date column again: the earliest first.
        results()->tableView()->horizontalHeader()->sectionClicked(0);
        QCOMPARE(datesOf(list()), (QList<QDateTime>{day(2021, 4, 6), day(2021, 4, 9)}));
        // The text column does not order.
        results()->tableView()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(datesOf(list()), (QList<QDateTime>{day(2021, 4, 6), day(2021, 4, 9)}));
        closePage();

        QVERIFY(openPage(search));
        QTRY_COMPARE(datesOf(list()), (QList<QDateTime>{day(2021, 4, 6), day(2021, 4, 9)}));
        // The first of the new order is shown.
        QCOMPARE(m_page->currentDay()->date(), day(2021, 4, 6));
    }

    void storedSortOrders_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("ascending");
        QTest::newRow("nothing") << QVariant() << false;
        QTest::newRow("ascending by date") << SearchResultViewController::sortDescriptorData({QStringLiteral("date"), true}) << true;
        QTest::newRow("not an order") << QVariant(QStringLiteral("garbage")) << false;
        QTest::newRow("a key the list lacks") << SearchResultViewController::sortDescriptorData({QStringLiteral("nonsense"), true}) << false;
        QTest::newRow("no direction") << QVariant(QVariantMap{{QStringLiteral("key"), QStringLiteral("date")}}) << false;
    }
    void storedSortOrders()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, ascending);
        ConfigurationNode(SearchResultViewController::configurationKey).setValue(stored, SearchResultViewController::sortDescriptorDataKey);
        QVERIFY(openPage(addSearch(QStringLiteral("Page CONTAINS \"rain\""))));
        QCOMPARE(results()->sortDescriptor().keyPath, QStringLiteral("date"));
        QCOMPARE(results()->sortDescriptor().ascending, ascending);
    }

    void splitPositionIsKeptWithinItsLimits_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("kept");
        QTest::newRow("inside") << 200 << 200;
        QTest::newRow("too high") << 500 << 300;
        QTest::newRow("too low") << 20 << 80;
    }
    void splitPositionIsKeptWithinItsLimits()
    {
        QFETCH(int, dragged);
        QFETCH(int, kept);
        PredicateSearch* search = addSearch(QStringLiteral("Page CONTAINS \"rain\""));
        QVERIFY(openPage(search));
        m_page->splitView()->setUpperHeight(dragged);
        QCOMPARE(m_page->splitView()->upperHeight(), kept);
        closePage();
        QCOMPARE(ConfigurationNode(SearchViewController::configurationKey).value(SearchViewController::splitPositionKey).toDouble(), double(kept));

        QVERIFY(openPage(search));
        QCOMPARE(m_page->splitView()->upperHeight(), kept);
        // Resizing the page changes only the day page's height.
        m_page->view()->resize(900, 900);
        QCOMPARE(m_page->splitView()->upperHeight(), kept);
    }

    void aStoredPositionThatIsNoNumberIsIgnored()
    {
        ConfigurationNode(SearchViewController::configurationKey).setValue(QStringLiteral("wide"), SearchViewController::splitPositionKey);
        QVERIFY(openPage(addSearch(QStringLiteral("Page CONTAINS \"rain\""))));
        const int upper = m_page->splitView()->upperHeight();
        QVERIFY(upper >= SearchViewSplitter::minimumUpperHeight && upper <= SearchViewSplitter::maximumUpperHeight);
    }

    void aSavedSearchIsEditedByCriteriaTheToolbarsByPeriod()
    {
        PredicateSearch* saved = addSearch(QStringLiteral("Page CONTAINS \"rain\""));
        QVERIFY(openPage(saved));
        auto* criteria = qobject_cast<FakeCriteriaEditor*>(m_page->editViewController());
        QVERIFY(criteria);
        QCOMPARE(criteria->search, saved);
        closePage();

        PredicateSearch* temporary = addSearch(QStringLiteral("Page CONTAINS \"rain\""), true);
        auto descriptor = ManagedObjectViewDescriptor::make({{SearchViewController::dayKey, day(2021, 4, 9)}}, QStringLiteral("SearchViewController"),
                                                            temporary->objectID().uriRepresentation());
        descriptor->setDatabase(&m_fixture->database());
        m_page = std::make_unique<SearchViewController>();
        QVERIFY(m_page->initWithDescriptor(descriptor));
        m_page->view()->show();
        auto* periodBar = qobject_cast<FakePeriodBar*>(m_page->editViewController());
        QVERIFY(periodBar);
        QCOMPARE(periodBar->search, temporary);
        QCOMPARE(periodBar->day, day(2021, 4, 9));
    }

    void theSplitViewFollowsTheStrip()
    {
        QVERIFY(openPage(addSearch(QStringLiteral("Page CONTAINS \"rain\""))));
        QCOMPARE(m_page->titleContainerView()->geometry(), QRect(0, 0, 900, 30));
        QCOMPARE(m_page->splitView()->geometry(), QRect(0, 30, 900, 670));
        // The editor grows, as when criteria are added.
        m_page->editViewController()->view()->resize(900, 80);
        QCOMPARE(m_page->titleContainerView()->geometry(), QRect(0, 0, 900, 80));
        QCOMPARE(m_page->splitView()->geometry(), QRect(0, 80, 900, 620));
        m_page->view()->resize(700, 500);
        QCOMPARE(m_page->splitView()->geometry(), QRect(0, 80, 700, 420));
    }
};

LORVENDALE_TEST_MAIN(SearchPageTest)
#include "tst_searchpage.moc"
