// Searches over a generated year of the diary find exactly the days that plain SQL over the
// store file and the index files finds: however the engine reaches the days of what it found,
// it finds no more and no fewer, and it makes no object of the diary's content on the way.
#include "support/TestEnvironment.h"

#include "DiaryGenerator.h"
#include "SearchFloor.h"

#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "platform/objectstore/Context.h"

#include <QtTest>

#include <algorithm>

namespace {

// A year writes thousands of files, each synced to disk; memory makes that quick where it can.
std::unique_ptr<QTemporaryDir> scratchFolder()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/lorvendale-searchresults-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

QString days(const QString& key, const QString& matchExpression, const QString& name = {})
{
    return benchdiary::SearchFloor::daysOf(key, matchExpression, name.isEmpty() ? QString() : QLatin1Char('%') + name + QLatin1Char('%'));
}

qint64 millisecondsOf(const QDate& date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

const QDate midYear(2012, 7, 1);

} // namespace

class SearchResultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder = scratchFolder();
    std::unique_ptr<CoreDatabase> m_database;
    std::unique_ptr<SearchEngine> m_engine;
    std::unique_ptr<benchdiary::SearchFloor> m_plainSql;
    QString m_rareMailWord;
    QString m_rareTextWord;

    QString storeDirectory() const { return m_folder->filePath(QStringLiteral("diary")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder->isValid());
        benchdiary::DiaryGenerator::Options year;
        year.years = 1;
        year.firstDay = QDate(2012, 1, 1);
        year.seed = 11;
        benchdiary::DiaryGenerator::generate(storeDirectory(), year);
        m_database = std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), storeDirectory());
        QVERIFY(m_database->open());
        Diary* diary = DiarySelector::selectDiaryInContext(m_database->context());
        diary->setDataPath(m_database->dataPathForObject(diary));
        // A generated diary has no index files: the engine builds all six from the store.
        m_engine = std::make_unique<SearchEngine>();
        m_engine->initWithPath(storeDirectory(), m_database->context());
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isRebuildingIndexes() && m_engine->rebuildProgress() >= 1.0, 600000);
        m_plainSql = std::make_unique<benchdiary::SearchFloor>(storeDirectory());
        m_rareMailWord = m_plainSql->rareWord(QStringLiteral("mailindex"));
        m_rareTextWord = m_plainSql->rareWord(QStringLiteral("textindex"));
        QVERIFY(!m_rareMailWord.isEmpty() && !m_rareTextWord.isEmpty());
    }

    void cleanupTestCase()
    {
        m_plainSql.reset();
        if (m_engine)
            m_engine->dispose();
        m_engine.reset();
        m_database.reset();
    }

    void searchesFindTheDaysOfPlainSql_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("findsSome");
        const QVariantList none;
        const QString midYearMilliseconds = QString::number(millisecondsOf(midYear));
        const QString goodFeelings = QStringLiteral("SELECT ZDAY FROM ZELEMENT WHERE Z_ENT = %FeelingElement AND ZVALUE > 0");

        QTest::newRow("text, common word") << "Text CONTAINS 'garden'" << none << days("Text", "\"garden\"*") << true;
        QTest::newRow("text, rare word") << "Text CONTAINS %@" << QVariantList{m_rareTextWord} << days("Text", '"' + m_rareTextWord + "\"*") << true;
        QTest::newRow("text, beginning of a word") << "Text CONTAINS 'gard'" << none << days("Text", "\"gard\"*") << true;
        QTest::newRow("text, two words") << "Text CONTAINS 'quiet evening'" << none << days("Text", "\"quiet\" \"evening\"*") << true;
        QTest::newRow("text, no such word") << "Text CONTAINS 'xqzvw'" << none << days("Text", "\"xqzvw\"*") << false;
        QTest::newRow("mails, common word") << "Emails CONTAINS 'letter'" << none << days("Emails", "\"letter\"*") << true;
        QTest::newRow("mails, rare word") << "Emails CONTAINS %@" << QVariantList{m_rareMailWord} << days("Emails", '"' + m_rareMailWord + "\"*") << true;
        // More documents than the engine puts into one fetch.
        QTest::newRow("websites, every page") << "Websites CONTAINS 'https'" << none << days("Websites", "\"https\"*") << true;
        QTest::newRow("news") << "News CONTAINS 'the'" << none << days("News", "\"the\"*") << true;
        QTest::newRow("chats") << "Chats CONTAINS 'keller'" << none << days("Chats", "\"keller\"*") << true;
        QTest::newRow("topics") << "Topics CONTAINS 'garden'" << none << days("Topics", {}, "garden") << true;
        QTest::newRow("contacts") << "Contacts CONTAINS 'KELLER'" << none << days("Contacts", {}, "keller") << true;
        QTest::newRow("applications") << "Applications CONTAINS 'editor'" << none << days("Applications", {}, "editor") << true;
        QTest::newRow("places") << "Places CONTAINS 'market'" << none << days("Places", {}, "market") << true;
        QTest::newRow("page, common word") << "Page CONTAINS 'garden'" << none << days("Page", "\"garden\"*", "garden") << true;
        QTest::newRow("page, rare word") << "Page CONTAINS %@" << QVariantList{m_rareMailWord} << days("Page", '"' + m_rareMailWord + "\"*", m_rareMailWord)
                                         << true;
        QTest::newRow("date from a time of day") << "Date >= %@" << QVariantList{QDateTime(midYear, QTime(15, 30), Qt::UTC)}
                                                 << "SELECT Z_PK FROM ZDAY WHERE ZDATE >= " + midYearMilliseconds << true;
        QTest::newRow("date before") << "Date < %@" << QVariantList{QDateTime(midYear, QTime(0, 0), Qt::UTC)}
                                     << "SELECT Z_PK FROM ZDAY WHERE ZDATE < " + midYearMilliseconds << true;
        QTest::newRow("feeling good") << "Feeling > 0" << none << goodFeelings << true;
        QTest::newRow("feeling not neutral") << "Feeling != 0" << none
                                             << QStringLiteral("SELECT ZDAY FROM ZELEMENT WHERE Z_ENT = %FeelingElement AND ZVALUE != 0") << true;
        QTest::newRow("and") << "Text CONTAINS 'garden' AND Feeling > 0" << none << days("Text", "\"garden\"*") + " INTERSECT " + goodFeelings << true;
        QTest::newRow("or") << "Emails CONTAINS %@ OR Chats CONTAINS 'keller'" << QVariantList{m_rareMailWord}
                            << days("Emails", '"' + m_rareMailWord + "\"*") + " UNION " + days("Chats", "\"keller\"*") << true;
        QTest::newRow("nested") << "(Text CONTAINS 'river' OR Topics CONTAINS 'garden') AND Date < %@"
                                << QVariantList{QDateTime(midYear, QTime(0, 0), Qt::UTC)}
                                << "SELECT * FROM (" + days("Text", "\"river\"*") + " UNION " + days("Topics", {}, "garden")
                                       + ") INTERSECT SELECT Z_PK FROM ZDAY WHERE ZDATE < " + midYearMilliseconds
                                << true;
    }

    void searchesFindTheDaysOfPlainSql()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, sql);
        QFETCH(bool, findsSome);
        const QList<qint64> expected = m_plainSql->days(sql);
        QCOMPARE(!expected.isEmpty(), findsSome);

        // As the worker evaluates: in a context of its own on the store.
        store::Context context(m_database->context()->sharedCoordinator());
        auto* diary = ContextAdditions::fetchObjectOf<Diary>(context, store::Predicate());
        QList<qint64> found;
        for (const store::ObjectID& day : m_engine->fetchInDiary(diary, store::Predicate::parse(format, arguments)))
            found.append(day.primaryKey());
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);
        // The diary is the one object the evaluation needed.
        QCOMPARE(context.registeredObjects().size(), 1);
    }
};

LORVENDALE_TEST_MAIN(SearchResultsTest)
#include "tst_searchresults.moc"
