#include "DayPageFixture.h"
#include "ListViewFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "MacOS/daypage/lists/ElementItemsArrayController.h"
#include "platform/objectstore/Context.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace daypagetest;

namespace {

enum class Change { Come, Move, HideByFilter, Delete, LeaveForAnotherDay, RollBack, ComeAndGoUnsaved };

// The rows of a list of news ordered by their date, newest first, without the deleted ones.
void arrangeAsTheNewsList(ElementItemsArrayController& controller)
{
    controller.setSortDescriptors({{QStringLiteral("date"), false}});
    controller.setFilterPredicate(store::Predicate::parse(QStringLiteral("userDeleted == 0")));
}

} // namespace

Q_DECLARE_METATYPE(Change)

// The list of a day's items as the day page shows it: changes of the store reach it together on
// a later turn, and the rows are what a list made afresh would show.
class ElementItemsArrayControllerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListDayFixture> m_fixture;

    NewsElement* news() const { return m_fixture->shownDay()->newsElement(); }

    NewsElementItem* addArticle(const QString& title, int hour, NewsElement* element = nullptr)
    {
        NewsElementItem* item = NewsElementItem::insert(&m_fixture->context());
        item->setElement(element ? element : news());
        item->setInternalId(title);
        item->setTitle(title);
        item->setDate(m_fixture->date().addSecs(hour * 3600));
        return item;
    }

    NewsElementItem* article(const QString& title) const
    {
        for (NewsElementItem* item : news()->items()) {
            if (item->title() == title)
                return item;
        }
        return nullptr;
    }

    static QStringList titles(const QList<store::ManagedObject*>& items)
    {
        QStringList result;
        for (const store::ManagedObject* item : items)
            result.append(static_cast<const NewsElementItem*>(item)->title());
        return result;
    }

    // What a list bound now would show.
    QStringList freshArrangement()
    {
        ElementItemsArrayController fresh;
        arrangeAsTheNewsList(fresh);
        fresh.bindContent(news(), ItemsElement::defaultItemsKey);
        return titles(fresh.arrangedItems());
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerElementViewClasses();
    }

    void init()
    {
        m_fixture = std::make_unique<ListDayFixture>(day(2022, 3, 1));
        for (int hour = 1; hour <= 6; ++hour)
            addArticle(QStringLiteral("Article %1").arg(hour), hour);
        // Two of the same moment: their order is the order in which they came.
        addArticle(QStringLiteral("Twin A"), 3);
        addArticle(QStringLiteral("Twin B"), 3);
        QVERIFY(m_fixture->context().save());
    }

    void cleanup()
    {
        m_fixture.reset();
    }

    void rowsAreWhatAFreshListShows_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("items come") << Change::Come
                                    << QStringList{"Late", "Article 6", "Article 5", "Article 4", "Article 3", "Twin A", "Twin B", "Twin C", "Article 2", "Article 1", "Early"};
        QTest::newRow("a changed date moves its row") << Change::Move
                                                      << QStringList{"Article 2", "Article 6", "Article 5", "Article 4", "Article 3", "Twin A", "Twin B", "Article 1"};
        QTest::newRow("an item the user deleted hides") << Change::HideByFilter
                                                        << QStringList{"Article 6", "Article 5", "Article 4", "Twin A", "Twin B", "Article 2", "Article 1"};
        QTest::newRow("a deleted item goes") << Change::Delete << QStringList{"Article 6", "Article 5", "Article 3", "Twin A", "Twin B", "Article 2", "Article 1"};
        QTest::newRow("an item that moves to another day goes") << Change::LeaveForAnotherDay
                                                                << QStringList{"Article 5", "Article 4", "Article 3", "Twin A", "Twin B", "Article 2", "Article 1"};
        QTest::newRow("a rollback brings back what was") << Change::RollBack
                                                         << QStringList{"Article 6", "Article 5", "Article 4", "Article 3", "Twin A", "Twin B", "Article 2", "Article 1"};
        QTest::newRow("an item that comes and goes before a save") << Change::ComeAndGoUnsaved
                                                                   << QStringList{"Article 6", "Article 5", "Article 4", "Article 3", "Twin A", "Twin B", "Article 2", "Article 1"};
    }

    void rowsAreWhatAFreshListShows()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        ElementItemsArrayController controller;
        arrangeAsTheNewsList(controller);
        controller.bindContent(news(), ItemsElement::defaultItemsKey);
        QCOMPARE(titles(controller.arrangedItems()).size(), 8);
        // A selected row stays selected wherever it moves.
        controller.setSelectedObjects({QVariant::fromValue<store::ManagedObject*>(article(QStringLiteral("Article 2")))});

        store::Context& context = m_fixture->context();
        switch (change) {
        case Change::Come:
            addArticle(QStringLiteral("Late"), 23);
            addArticle(QStringLiteral("Twin C"), 3);
            addArticle(QStringLiteral("Early"), 0);
            break;
        case Change::Move:
            article(QStringLiteral("Article 2"))->setDate(m_fixture->date().addSecs(20 * 3600));
            break;
        case Change::HideByFilter:
            article(QStringLiteral("Article 3"))->setUserDeleted(true);
            break;
        case Change::Delete:
            context.deleteObject(article(QStringLiteral("Article 4")));
            break;
        case Change::LeaveForAnotherDay:
            // A day no other case of the suite shows.
            article(QStringLiteral("Article 6"))->setElement(m_fixture->diary()->dayWithDate(m_fixture->date().addDays(-400))->newsElement());
            break;
        case Change::RollBack:
            context.deleteObject(article(QStringLiteral("Article 4")));
            article(QStringLiteral("Article 1"))->setDate(m_fixture->date().addSecs(22 * 3600));
            addArticle(QStringLiteral("Unsaved"), 12);
            context.processPendingChanges();
            controller.applyPendingChanges();
            QVERIFY(titles(controller.arrangedItems()).contains(QStringLiteral("Unsaved")));
            context.rollback();
            break;
        case Change::ComeAndGoUnsaved:
            context.deleteObject(addArticle(QStringLiteral("Brief"), 12));
            break;
        }
        QVERIFY(context.save());
        QTRY_VERIFY(!controller.hasPendingChanges());
        QCOMPARE(titles(controller.arrangedItems()), expected);
        QCOMPARE(titles(controller.arrangedItems()), freshArrangement());
        if (expected.contains(QStringLiteral("Article 2")))
            QCOMPARE(titles(controller.selectedItems()), QStringList{QStringLiteral("Article 2")});
    }

    void aBatchShowsTogetherOnALaterTurn()
    {
        ElementItemsArrayController controller;
        arrangeAsTheNewsList(controller);
        controller.bindContent(news(), ItemsElement::defaultItemsKey);
        QSignalSpy arranged(&controller, &appkit::ArrayController::arrangedObjectsChanged);
        for (int minute = 0; minute < 10; ++minute)
            addArticle(QStringLiteral("Batch %1").arg(minute), 12)->setDate(m_fixture->date().addSecs(12 * 3600 + minute * 60));
        QVERIFY(m_fixture->context().save());
        QCOMPARE(arranged.count(), 0);
        QVERIFY(controller.hasPendingChanges());
        QVERIFY(arranged.wait());
        QCOMPARE(arranged.count(), 1);
        QCOMPARE(controller.arrangedItems().size(), 18);
        QCOMPARE(titles(controller.arrangedItems()).first(), QStringLiteral("Batch 9"));
    }

    // A collector that stores a few thousand items, ten per transaction with a turn of the
    // event loop between: each item is filtered about once, where arranging the whole list per
    // batch would filter every row again each time.
    void manySmallTransactionsCostTheListLittle()
    {
        ElementItemsArrayController controller;
        auto evaluations = std::make_shared<qint64>(0);
        controller.setSortDescriptors({{QStringLiteral("date"), false}});
        controller.setFilterPredicate(store::Predicate::custom(
            [evaluations](const store::KeyValueSource&) {
                ++*evaluations;
                return true;
            },
            QStringLiteral("counted")));
        controller.bindContent(news(), ItemsElement::defaultItemsKey);
        constexpr int batches = 300;
        for (int batch = 0; batch < batches; ++batch) {
            for (int item = 0; item < 10; ++item)
                addArticle(QStringLiteral("Stored %1.%2").arg(batch).arg(item), 0)->setDate(m_fixture->date().addSecs(7 * 3600 + batch * 10 + item));
            QVERIFY(m_fixture->context().save());
            QCoreApplication::processEvents();
            if (batch % 50 == 0)
                QTRY_VERIFY(!controller.hasPendingChanges());
        }
        QTRY_VERIFY(!controller.hasPendingChanges());
        QCOMPARE(controller.arrangedItems().size(), 8 + batches * 10);
        QVERIFY2(*evaluations < 3 * (8 + batches * 10), qPrintable(QString::number(*evaluations)));
        QCOMPARE(titles(controller.arrangedItems()).first(), QStringLiteral("Stored %1.9").arg(batches - 1));
        QCOMPARE(titles(controller.arrangedItems()), freshArrangement());
    }

    void anUnboundListForgetsWhatWasPending()
    {
        auto controller = std::make_unique<ElementItemsArrayController>();
        controller->bindContent(news(), ItemsElement::defaultItemsKey);
        addArticle(QStringLiteral("Pending"), 12);
        m_fixture->context().processPendingChanges();
        QVERIFY(controller->hasPendingChanges());
        controller->unbindContent();
        QVERIFY(!controller->hasPendingChanges());
        QVERIFY(controller->arrangedObjects().isEmpty());
        QVERIFY(m_fixture->context().save());
        QCoreApplication::processEvents();
        QVERIFY(controller->arrangedObjects().isEmpty());
    }
};

LORVENDALE_TEST_MAIN(ElementItemsArrayControllerTest)
#include "tst_elementitemsarraycontroller.moc"
