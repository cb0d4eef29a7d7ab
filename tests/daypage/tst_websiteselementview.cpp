#include "DayPageFixture.h"
#include "ListViewFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/ItemTimes.h"
#include "Core/elementsettings/WebsiteConfigurationNode.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/framework/DaemonDataCollector.h"
#include "MacOS/collectors/websites/WebsiteVisitWriter.h"
#include "MacOS/daypage/websites/WebsitesElementViewController.h"
#include "MacOS/daypage/websites/WebsitesValueTransformers.h"
#include "MacOS/shell/undo/UndoController.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/UndoManager.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QTest>

using namespace daypagetest;

namespace {

const QString websitesView = QStringLiteral("WebsitesElementViewController");

} // namespace

// The pages visited on a day: by host or page, opened in the browser, deleted with undo.
class WebsitesElementViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListDayFixture> m_fixture;

    WebsitesElement* websitesElement() { return m_fixture->shownDay()->websitesElement(); }

    WebsitesDomain* domainNamed(const QString& name)
    {
        WebsitesDomain* domain = WebsitesDomain::insert(&m_fixture->context());
        domain->setName(name);
        domain->setDiary(m_fixture->diary());
        return domain;
    }

    // Pages of the host, one visit a minute from the hour given.
    QList<WebsitesElementItem*> addPages(WebsitesDomain* domain, int count, int hour, const QString& scheme = QStringLiteral("https"))
    {
        QList<WebsitesElementItem*> pages;
        for (int i = 0; i < count; ++i) {
            WebsitesElementItem* page = WebsitesElementItem::insert(&m_fixture->context());
            page->setUrl(QStringLiteral("%1://%2/page%3").arg(scheme, domain->name()).arg(i));
            page->setTitle(QStringLiteral("Page %1 of %2").arg(i).arg(domain->name()));
            page->setLastUsedDate(m_fixture->date().addSecs(hour * 3600 + i * 60));
            page->setDomain(domain);
            page->setElement(websitesElement());
            pages.append(page);
        }
        return pages;
    }

    WebsiteConfigurationNode* configuration() const
    {
        return qobject_cast<WebsiteConfigurationNode*>(ElementInfo::elementInfoForElementClass(&WebsitesElement::staticEntityClass())->configuration());
    }

    void confirmDeletion(QWidget* window)
    {
        QPushButton* confirm = sheetButton(window, QStringLiteral("Delete"));
        QVERIFY(confirm);
        confirm->click();
    }

private Q_SLOTS:
    void initTestCase() { foundation::ClassRegistry::shared().registerClass<WebsitesElementViewController>(); }

    void init()
    {
        m_fixture = std::make_unique<ListDayFixture>(day(2022, 5, 1));
        configuration()->setOnlyShowHostNames(true);
    }

    void cleanup()
    {
        m_fixture.reset();
    }

    void theFirstPageACollectorStoresSwitchesTheEmptyViewToTheHosts()
    {
        ShownElementView shown(websitesView, websitesElement());
        auto* view = shown.controller<WebsitesElementViewController>();
        QCOMPARE(view->visibleView(), view->emptyView());
        QVERIFY(view->summaryLine().isEmpty());

        // Written as the websites collector writes what it read from a browser, then saved.
        const ClassLogger collector(QStringLiteral("WebsitesCollector"));
        WebsiteVisitWriter(*m_fixture->diary(), collector, DaemonDataCollector::earliestDate())
            .write({{QStringLiteral("https://example.org/first"), m_fixture->date().addSecs(9 * 3600), QStringLiteral("First")}});
        QVERIFY(m_fixture->context().save());
        QTRY_COMPARE(view->visibleView(), view->hostsView());
        QCOMPARE(view->summaryLine(), QStringLiteral("1"));
        const QVariantList rows = view->hostsArrayController()->arrangedObjects();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toMap().value(QStringLiteral("Hostname")).toString(), QStringLiteral("example.org"));
    }

    void pagesGroupIntoHostsWithTheirVisitsAndLastVisit()
    {
        const QList<WebsitesElementItem*> many = addPages(domainNamed(QStringLiteral("news.example.org")), 10, 9);
        const QList<WebsitesElementItem*> few = addPages(domainNamed(QStringLiteral("mail.example.org")), 2, 14);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(websitesView, websitesElement());
        auto* view = shown.controller<WebsitesElementViewController>();
        QVERIFY(view->isHostnamesModeActive());
        QCOMPARE(view->visibleView(), view->hostsView());
        const QVariantList rows = view->hostsArrayController()->arrangedObjects();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("Hostname")).toString(), QStringLiteral("news.example.org"));
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("VisitNumber")).toInt(), 10);
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("LastVisitDate")).toDateTime(), many.last()->lastUsedDate());
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("VisitNumber")).toInt(), 2);
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("LastVisitDate")).toDateTime(), few.last()->lastUsedDate());
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("Items")).toList().size(), 2);
        QCOMPARE(view->summaryLine(), QStringLiteral("2"));
        QCOMPARE(view->hostsTableView()->model()->index(1, 2).data().toString(), ItemTimes::shortTime(QTime(14, 1)));
    }

    void theSettingSwapsTheTableAndTheSummaryLineAtOnce()
    {
        addPages(domainNamed(QStringLiteral("example.org")), 3, 10);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(websitesView, websitesElement());
        auto* view = shown.controller<WebsitesElementViewController>();
        QCOMPARE(view->summaryLine(), QStringLiteral("1"));
        configuration()->setOnlyShowHostNames(false);
        QVERIFY(view->isDetailedModeActive());
        QVERIFY(!view->isHostnamesModeActive());
        QCOMPARE(view->visibleView(), view->detailedView());
        QCOMPARE(view->summaryLine(), QStringLiteral("3"));
        configuration()->setOnlyShowHostNames(true);
        QCOMPARE(view->visibleView(), view->hostsView());
        QCOMPARE(view->summaryLine(), QStringLiteral("1"));
    }

    void deletingAHostDeletesItsPagesWithProgressAndUndo()
    {
        addPages(domainNamed(QStringLiteral("five.example.org")), 5, 8);
        addPages(domainNamed(QStringLiteral("other.example.org")), 1, 12);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(websitesView, websitesElement());
        auto* view = shown.controller<WebsitesElementViewController>();
        WebsiteOnlyHostsTableView* table = view->hostsTableView();
        view->hostsArrayController()->setSelectionIndex(0);
        ProgressSheetCounter progress;
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Delete);
        confirmDeletion(shown.window());
        QTRY_COMPARE(websitesElement()->items().size(), 1);
        QCOMPARE(progress.count, 1);
        QTRY_COMPARE(view->hostsArrayController()->arrangedObjects().size(), 1);
        QTRY_VERIFY(!appkit::attachedSheet(shown.window()));

        auto* undo = qobject_cast<UndoController*>(m_fixture->diary()->undoController());
        QTRY_VERIFY(undo->undoManager()->canUndo());
        undo->undoManager()->undo();
        QTRY_COMPARE(websitesElement()->items().size(), 6);
        QTRY_COMPARE(view->hostsArrayController()->arrangedObjects().size(), 2);
        QCOMPARE(view->hostsArrayController()->arrangedObjects().first().toMap().value(QStringLiteral("VisitNumber")).toInt(), 5);
    }

    void pagesShowProgressOnlyAboveThree_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("progressSheets");
        QTest::newRow("three") << 3 << 0;
        QTest::newRow("four") << 4 << 1;
    }

    void pagesShowProgressOnlyAboveThree()
    {
        QFETCH(int, selected);
        QFETCH(int, progressSheets);
        configuration()->setOnlyShowHostNames(false);
        addPages(domainNamed(QStringLiteral("example.org")), 6, 8);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(websitesView, websitesElement());
        auto* view = shown.controller<WebsitesElementViewController>();
        QList<qsizetype> rows;
        for (int row = 0; row < selected; ++row)
            rows.append(row);
        view->arrayController()->setSelectionIndexes(rows);
        ProgressSheetCounter progress;
        view->detailedTableView()->deleteSelectedWebsites();
        confirmDeletion(shown.window());
        QTRY_COMPARE(view->arrayController()->arrangedObjects().size(), 6 - selected);
        QCOMPARE(progress.count, progressSheets);
    }

    void searchHitsMarkPagesInTheDetailedTableOnly()
    {
        const QList<WebsitesElementItem*> pages = addPages(domainNamed(QStringLiteral("example.org")), 2, 8);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(websitesView, websitesElement());
        auto* view = shown.controller<WebsitesElementViewController>();
        view->highlight({SearchHighlight::make(websitesElement(), {{QStringLiteral("Item"), QVariant::fromValue<store::ManagedObject*>(pages.first())}})});
        QVERIFY(!view->shouldHighlightRow(view->hostsTableView(), 0));
        configuration()->setOnlyShowHostNames(false);
        const int row = int(view->arrayController()->arrangedItems().indexOf(pages.first()));
        QVERIFY(view->shouldHighlightRow(view->detailedTableView(), row));
        QVERIFY(!view->shouldHighlightRow(view->detailedTableView(), 1 - row));
    }

    void aHostOpensByHttpAndPagesOfOtherSchemesAreRefused()
    {
        addPages(domainNamed(QStringLiteral("secure.example.org")), 1, 8, QStringLiteral("https"));
        addPages(domainNamed(QStringLiteral("local.example.org")), 1, 9, QStringLiteral("file"));
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(websitesView, websitesElement());
        auto* view = shown.controller<WebsitesElementViewController>();
        view->hostsArrayController()->setSelectionIndexes({0, 1});
        view->hostsTableView()->openSelectedWebsites();
        QCOMPARE(m_fixture->workspace().opened.size(), 2);
        QVERIFY(m_fixture->workspace().opened.contains(QUrl(QStringLiteral("http://secure.example.org"))));

        m_fixture->workspace().opened.clear();
        configuration()->setOnlyShowHostNames(false);
        view->arrayController()->setSelectionIndexes({0, 1});
        view->detailedTableView()->openSelectedWebsites();
        QCOMPARE(m_fixture->workspace().opened, QList<QUrl>{QUrl(QStringLiteral("https://secure.example.org/page0"))});
    }
};

LORVENDALE_TEST_MAIN(WebsitesElementViewTest)
#include "tst_websiteselementview.moc"
