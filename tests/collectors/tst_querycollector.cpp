#include "support/TestEnvironment.h"

#include "CollectorTestSupport.h"

#include "model/DiaryFixture.h"

#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/query/QueryCollector.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/NamedRecord.h"
#include "Core/model/Topic.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// A query that reports what the test tells it to and records what it is asked.
class ScriptedQuery : public Query {
public:
    QueryDelegate* queryDelegate = nullptr;
    QList<QDateTime> starts;
    int resumes = 0;
    int stops = 0;

    void setDelegate(QueryDelegate* delegate) override { queryDelegate = delegate; }
    QueryDelegate* delegate() const override { return queryDelegate; }
    void startFromDate(const QDateTime& date) override { starts << date; }
    void resume() override { ++resumes; }
    void stop() override { ++stops; }

    void report(const QStringList& names, const QDateTime& reached)
    {
        QVariantList items;
        for (const QString& name : names)
            items << name;
        queryDelegate->queryFoundItems(*this, items, reached);
    }
};

struct Batch {
    qsizetype size = 0;
    QVariant reachedDate;
    int resumes = 0;
    qsizetype savedTopics = 0;
};

// Stores each reported name as a topic of the diary, and notes the state at each batch.
class TopicCollector : public QueryCollector {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TopicCollector(QObject* parent = nullptr) : QueryCollector(parent) {}

    ScriptedQuery* scripted = nullptr;
    CoreDatabase* database = nullptr;
    bool raise = false;
    QList<Batch> batches;

protected:
    bool insertItems(const QVariantList& items, Diary& diary) override
    {
        const std::unique_ptr<store::Context> reader = database->createNewContext();
        batches.append({items.size(), configuration()->value(reachedDateKey), scripted->resumes,
            ContextAdditions::fetchObjects(*reader, Topic::staticEntityClass(), {}).size()});
        for (const QVariant& item : items)
            NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), &diary, item.toString());
        if (raise)
            throw foundation::Exception(QStringLiteral("broken item"));
        return true;
    }
};

QStringList names(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("topic %1").arg(i);
    return list;
}

QDateTime minutesAgo(int minutes)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() - 60 * minutes, Qt::UTC);
}

} // namespace

class QueryCollectorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    std::unique_ptr<ScriptedQuery> m_query;
    std::unique_ptr<TopicCollector> m_collector;

    ConfigurationNode* node() const { return m_collector->configuration(); }
    QVariant reachedDate() const { return node()->value(QueryCollector::reachedDateKey); }

    qsizetype savedTopics() const
    {
        const std::unique_ptr<store::Context> reader = m_fixture->database().createNewContext();
        return ContextAdditions::fetchObjects(*reader, Topic::staticEntityClass(), {}).size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        ElementInfo::elementsConfiguration()->setValue(QVariantList(), ElementInfo::defaultElementsKey);
    }

    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        m_manager = collectortest::managerFor(m_fixture->diary());
        m_query = std::make_unique<ScriptedQuery>();
        m_collector = std::make_unique<TopicCollector>();
        QVERIFY(m_collector->initWithElementInfo(ElementInfo::elementInfoForElementId(QStringLiteral("Topic"))));
        m_collector->setManager(m_manager.get());
        m_collector->setQuery(m_query.get());
        m_collector->scripted = m_query.get();
        m_collector->database = &m_fixture->database();
        node()->setValue(QVariant(), QueryCollector::reachedDateKey);
        node()->setValue(QVariant(), QueryCollector::lastQueryToDateKey);
    }

    void cleanup()
    {
        m_collector->stop();
        m_collector.reset();
        m_query.reset();
        m_manager.reset();
        m_fixture.reset();
    }

    // Ten per transaction, the next ten a turn of the event loop later; the position is kept
    // and the query goes on only once all are stored.
    void fifteenItemsAreStoredTenAndFive()
    {
        const QDateTime start = minutesAgo(90);
        node()->setValue(start, QueryCollector::reachedDateKey);
        m_collector->start();
        QCOMPARE(m_query->starts, QList<QDateTime>{start});
        QCOMPARE(m_query->queryDelegate, m_collector.get());

        const QDateTime reached = minutesAgo(1);
        m_query->report(names(15), reached);
        QCOMPARE(m_collector->batches.size(), 0); // stored from the event loop, not at once
        QTRY_COMPARE(m_query->resumes, 1);
        QCOMPARE(m_collector->batches.size(), 2);
        QCOMPARE(m_collector->batches.at(0).size, 10);
        QCOMPARE(m_collector->batches.at(1).size, 5);
        // The second batch found the first one saved, and neither found the position moved.
        QCOMPARE(m_collector->batches.at(0).savedTopics, 0);
        QCOMPARE(m_collector->batches.at(1).savedTopics, 10);
        QCOMPARE(m_collector->batches.at(1).reachedDate, QVariant(start));
        QCOMPARE(m_collector->batches.at(1).resumes, 0);
        QCOMPARE(reachedDate(), QVariant(reached));
        QCOMPARE(savedTopics(), 15);
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void aWindowWithoutItemsStillMovesOn()
    {
        m_collector->start();
        const QDateTime reached = minutesAgo(1);
        m_query->report({}, reached);
        QTRY_COMPARE(m_query->resumes, 1);
        QCOMPARE(reachedDate(), QVariant(reached));
        QVERIFY(m_collector->batches.isEmpty());
    }

    // The save fails for real: another connection holds the store's write lock.
    void aBatchThatFailsToSaveKeepsThePosition()
    {
        const QDateTime start = minutesAgo(90);
        node()->setValue(start, QueryCollector::reachedDateKey);
        m_collector->setRetryInterval(200ms);
        m_collector->start();
        // Nothing of others waits to be saved: the collector's own save is what fails.
        QVERIFY(m_fixture->save());
        std::unique_ptr<store::sqlite::Connection> other = m_fixture->holdWriteLock();
        m_query->report(names(12), minutesAgo(1));
        QTRY_COMPARE(m_query->stops, 1); // the pass ended without going on
        QCOMPARE(m_collector->batches.size(), 2);
        QCOMPARE(m_query->resumes, 0);
        QCOMPARE(reachedDate(), QVariant(start));
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(other->exec(QStringLiteral("ROLLBACK"), nullptr));
        other.reset();
        QCOMPARE(savedTopics(), 0);

        // A while later the query asks again from the kept position, and what it reports now
        // is stored.
        QTRY_COMPARE(m_query->starts.size(), 2);
        QCOMPARE(m_query->starts.last(), start);
        const QDateTime reached = minutesAgo(1);
        m_query->report(names(12), reached);
        QTRY_COMPARE(m_query->resumes, 1);
        QCOMPARE(reachedDate(), QVariant(reached));
        QCOMPARE(savedTopics(), 12);
    }

    void aBatchThatRaisesIsRolledBackAndKeepsThePosition()
    {
        const QDateTime start = minutesAgo(90);
        node()->setValue(start, QueryCollector::reachedDateKey);
        m_collector->setRetryInterval(1h);
        m_collector->start();
        m_collector->raise = true;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("error inserting: broken item$")));
        m_query->report(names(3), minutesAgo(1));
        QTRY_COMPARE(m_query->stops, 1);
        QCOMPARE(m_query->resumes, 0);
        QCOMPARE(reachedDate(), QVariant(start));
        QCOMPARE(savedTopics(), 0);
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void thePositionDecidesWhereTheQueryStarts_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("startsNow");
        QTest::newRow("none: now") << QVariant() << true;
        QTest::newRow("in the past: there") << QVariant(minutesAgo(3 * 24 * 60)) << false;
        QTest::newRow("in the future: now") << QVariant(minutesAgo(-120)) << true;
        QTest::newRow("no date: now") << QVariant(QStringLiteral("yesterday")) << true;
    }
    void thePositionDecidesWhereTheQueryStarts()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, startsNow);
        node()->setValue(stored, QueryCollector::reachedDateKey);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        m_collector->start();
        QCOMPARE(m_query->starts.size(), 1);
        if (startsNow)
            QVERIFY(m_query->starts.first() >= before && m_query->starts.first() <= QDateTime::currentDateTimeUtc());
        else
            QCOMPARE(m_query->starts.first(), stored.toDateTime());
    }

    void theOlderPositionIsTakenOver_data()
    {
        const QDateTime yesterday = DateAdditions::dateByAddingYears(DateAdditions::currentDiaryDateWithZeroTime(), 0, 0, -1);
        QTest::addColumn<QVariant>("older");
        QTest::addColumn<QVariant>("reached");
        QTest::newRow("later than yesterday") << QVariant(yesterday.addSecs(3600)) << QVariant(yesterday);
        QTest::newRow("yesterday itself") << QVariant(yesterday) << QVariant(yesterday);
        QTest::newRow("earlier") << QVariant(yesterday.addDays(-5)) << QVariant(yesterday.addDays(-5));
        QTest::newRow("no date") << QVariant(42) << QVariant();
    }
    void theOlderPositionIsTakenOver()
    {
        QFETCH(QVariant, older);
        QFETCH(QVariant, reached);
        node()->setValue(older, QueryCollector::lastQueryToDateKey);
        m_collector->start();
        QCOMPARE(reachedDate(), reached);
        QVERIFY(!node()->containsValueForKey(QueryCollector::lastQueryToDateKey));
    }

    void stoppingWithAnInsertPendingStoresNothing()
    {
        m_collector->start();
        m_query->report(names(5), minutesAgo(1));
        m_collector->stop();
        QCOMPARE(m_query->stops, 1);
        QTest::qWait(100);
        QVERIFY(m_collector->batches.isEmpty());
        QCOMPARE(m_collector->queuedItemCount(), 5);
        QVERIFY(!reachedDate().isValid());
        // A new start asks again from the old position; the queue starts afresh.
        m_collector->start();
        QCOMPARE(m_collector->queuedItemCount(), 0);
        QCOMPARE(m_query->starts.size(), 2);
    }

    void startingWithoutAQueryRaises()
    {
        TopicCollector lonely;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("query not set$")));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, lonely.start());
        QVERIFY(!lonely.isStarted());
    }

    void aQueryErrorStopsTheCollector()
    {
        m_collector->start();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("error while querying: .*no such folder")));
        m_collector->queryEncounteredError(*m_query, foundation::Error(QStringLiteral("Test"), 3, {{foundation::ErrorKey::LocalizedDescription, QStringLiteral("no such folder")}}));
        QTRY_VERIFY(!m_collector->isStarted());
        QCOMPARE(m_query->stops, 1);
    }
};

LORVENDALE_TEST_CORE_MAIN(QueryCollectorTest)
#include "tst_querycollector.moc"
