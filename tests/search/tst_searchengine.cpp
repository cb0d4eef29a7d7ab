// The search engine: indexes kept in step with saves (also across programs and a killed
// program), rebuilt when missing, registrations, and results handed to the main thread.
#include "SearchFixture.h"

#include "Core/model/DiarySelector.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/PredicateSearch.h"
#include "Core/model/TextElement.h"
#include "Core/store/CoreDatabase.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/search/index/FullTextIndex.h"
#include "platform/sources/SearchIndexFile.h"
#include "tests/support/Gate.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

using searchtest::SearchFixture;

namespace {

const QString vanishedText = QStringLiteral("vanished words of a program that was killed");

// Run as a child: the other program saves a text and is killed before its index is flushed.
int saveAndDie(const QString& directory)
{
    CoreDatabase database(DatabaseModelInfo::diary(), directory);
    if (!database.open())
        return 2;
    Diary* diary = DiarySelector::selectDiaryInContext(database.context());
    diary->setDataPath(database.dataPathForObject(diary));
    SearchEngine engine;
    engine.initWithPath(directory, database.context());
    diary->dayWithDate(diarytest::utc(2024, 3, 20))->textElement()->setText(appkit::AttributedText(vanishedText));
    if (!ContextAdditions::save(*database.context()))
        return 3;
    ::_exit(0);
}

QList<int> searchDays(Search* search)
{
    return searchtest::daysOfMonth(search->days());
}

} // namespace

class SearchEngineTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SearchFixture> m_fixture;

    SearchFixture& fixture() { return *m_fixture; }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<SearchFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void aRegisteredSearchGetsItsDaysOnTheMainThread()
    {
        fixture().addText(3, QStringLiteral("A walk along the river"));
        fixture().addText(4, QStringLiteral("Rain all day"));
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Page CONTAINS \"riv\""));
        QVERIFY(fixture().save());
        QThread* mainThread = QThread::currentThread();
        bool changedOffTheMainThread = false;
        int changes = 0;
        store::Observation observation = search->observe(QStringLiteral("days"), [&](const store::Change&) {
            ++changes;
            changedOffTheMainThread = changedOffTheMainThread || QThread::currentThread() != mainThread;
        });
        QVERIFY(fixture().engine().beginSearch(search));
        QTRY_COMPARE(searchDays(search), QList<int>({3}));
        QVERIFY(!search->isFetching());
        // The main thread goes on saving while the worker evaluates again.
        for (int day = 5; day < 15; ++day) {
            fixture().addText(day, QStringLiteral("river number %1").arg(day));
            QVERIFY(fixture().save());
            fixture().engine().refreshSearch(QStringLiteral("test"));
        }
        QTRY_COMPARE(searchDays(search), QList<int>({3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
        QVERIFY(!changedOffTheMainThread);
        QVERIFY(changes >= 2);
        fixture().engine().endSearch(search);
    }

    void aChangedPredicateIsEvaluatedAgain()
    {
        fixture().addText(3, QStringLiteral("apples"));
        fixture().addText(4, QStringLiteral("pears"));
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Text CONTAINS \"apple\""));
        QVERIFY(fixture().save());
        fixture().engine().beginSearch(search);
        QTRY_COMPARE(searchDays(search), QList<int>({3}));
        search->setPredicate(QStringLiteral("Text CONTAINS \"pear\""));
        QTRY_COMPARE(searchDays(search), QList<int>({4}));
        fixture().engine().endSearch(search);
    }

    void aSaveInOneProgramIsFoundByTheOther()
    {
        fixture().addText(7, QStringLiteral("Written while the agent held the diary"));
        fixture().addMail(8, QStringLiteral("Invoice"), QStringLiteral("shop@example.org"), QStringLiteral("Your order of marmalade"));
        QVERIFY(fixture().save());
        // The agent lets go of the diary; the main program loads it with its own engine.
        fixture().reopenWithEngine();
        QCOMPARE(fixture().daysFound(QStringLiteral("Text CONTAINS \"agent\"")), QList<int>({7}));
        QCOMPARE(fixture().daysFound(QStringLiteral("Emails CONTAINS \"marmal\"")), QList<int>({8}));
        fixture().addText(9, QStringLiteral("Written in the main program"));
        QVERIFY(fixture().save());
        fixture().reopenWithEngine();
        QCOMPARE(fixture().daysFound(QStringLiteral("Text CONTAINS \"written\"")), QList<int>({7, 9}));
        QVERIFY(!fixture().engine().isRebuildingIndexes());
    }

    void aKilledProgramsLostDocumentsComeBackUnderNewNumbers()
    {
        TextElement* kept = fixture().addText(3, QStringLiteral("kept words"));
        QVERIFY(fixture().save());
        const std::optional<qint64> keptID = kept->searchIndexID();
        QVERIFY(keptID);
        fixture().stopEngine();

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-and-die"), fixture().storeDirectory()});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        fixture().reopenWithEngine();
        auto* vanished = ContextAdditions::fetchObjectOf<TextElement>(
            fixture().context(), store::Predicate::withFormat(QStringLiteral("day.date == %@"), diarytest::utc(2024, 3, 20)));
        QVERIFY(vanished);
        const std::optional<qint64> vanishedID = vanished->searchIndexID();
        QVERIFY(vanishedID);
        // The index was left unclean: it is rebuilt before searches run.
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Text CONTAINS \"vanished\""));
        QVERIFY(fixture().save());
        fixture().engine().beginSearch(search);
        QTRY_COMPARE(searchDays(search), QList<int>({20}));
        QCOMPARE(fixture().daysFound(QStringLiteral("Text CONTAINS \"kept\"")), QList<int>({3}));
        // A new document never takes the number of one the store still names.
        TextElement* fresh = fixture().addText(21, QStringLiteral("fresh words"));
        QVERIFY(fixture().save());
        QVERIFY(fresh->searchIndexID());
        QVERIFY(*fresh->searchIndexID() > std::max(*keptID, *vanishedID));
        fixture().engine().endSearch(search);
    }

    void aDeletedIndexIsRebuiltWhileSearchesSaySo()
    {
        for (int day = 1; day <= 5; ++day)
            fixture().addText(day, QStringLiteral("entry %1 about gardening").arg(day));
        fixture().addNews(6, QStringLiteral("Gardening news"));
        QVERIFY(fixture().save());
        const std::optional<qint64> firstID = fixture().day(1)->textElement()->searchIndexID();
        fixture().stopEngine();
        QVERIFY(QFile::remove(fixture().storeDirectory() + QStringLiteral("/textindex")));

        testsupport::Gate gate;
        const auto release = qScopeGuard([&gate] { gate.open(); });
        fixture().startEngine([&gate](const QString& step) {
            if (step == QLatin1String("rebuild"))
                gate.enterAndWait();
        });
        SearchEngine& engine = fixture().engine();
        QVERIFY(engine.isRebuildingIndexes());
        QVERIFY(!engine.index(IndexedKindID::News)->needsRebuild());
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Page CONTAINS \"garden\""));
        QVERIFY(fixture().save());
        QSignalSpy progress(&engine, &SearchEngine::indexRebuildChanged);
        engine.beginSearch(search);
        QVERIFY(gate.waitUntilEntered());
        QVERIFY(engine.isRebuildingIndexes());
        QTRY_VERIFY(search->isFetching());
        QVERIFY(search->days().isEmpty());
        gate.open();
        QTRY_COMPARE(searchDays(search), QList<int>({1, 2, 3, 4, 5, 6}));
        QVERIFY(!engine.isRebuildingIndexes());
        QCOMPARE(engine.rebuildProgress(), 1.0);
        QVERIFY(progress.count() >= 2);
        QVERIFY(!search->isFetching());
        // The documents came back under the numbers the store holds.
        QCOMPARE(fixture().day(1)->textElement()->searchIndexID(), firstID);
        engine.setWorkerHook({});
        engine.endSearch(search);
    }

    void aRebuildNumbersObjectsThatHadNoDocument()
    {
        for (int day = 1; day <= 3; ++day)
            fixture().addText(day, QStringLiteral("numbered later %1").arg(day));
        QVERIFY(fixture().save());
        // Without an engine nothing keeps the index in step: the numbers go, and the file too.
        fixture().stopEngine();
        for (int day = 1; day <= 3; ++day)
            fixture().day(day)->textElement()->setSearchIndexID(std::nullopt);
        QVERIFY(fixture().save());
        QVERIFY(QFile::remove(fixture().storeDirectory() + QStringLiteral("/textindex")));
        fixture().startEngine();
        QTRY_VERIFY(!fixture().engine().isRebuildingIndexes());
        fixture().reopenWithEngine();
        QSet<qint64> numbers;
        for (int day = 1; day <= 3; ++day)
            numbers.insert(fixture().day(day)->textElement()->searchIndexID().value_or(0));
        QCOMPARE(numbers.size(), 3);
        QVERIFY(!numbers.contains(0));
        QCOMPARE(fixture().daysFound(QStringLiteral("Text CONTAINS \"numbered\"")), QList<int>({1, 2, 3}));
    }

    // What a program leaves that ended in the middle of a rebuild: a clean file that names no store.
    void anIndexThatNamesNoStoreIsRebuilt()
    {
        fixture().addText(5, QStringLiteral("half built"));
        QVERIFY(fixture().save());
        fixture().stopEngine();
        {
            std::unique_ptr<sources::SearchIndexFile> file = sources::SearchIndexFile::create(fixture().storeDirectory() + QStringLiteral("/textindex"));
            file->reserveDocumentIDs(1000);
            file->addDocument(QStringLiteral("x-vorad://a/b"), QStringLiteral("something else"));
            QVERIFY(file->flush());
        }
        fixture().startEngine();
        QTRY_VERIFY(!fixture().engine().isRebuildingIndexes());
        QCOMPARE(fixture().daysFound(QStringLiteral("Text CONTAINS \"half\"")), QList<int>({5}));
    }

    void aDamagedIndexIsMadeAnewAndRebuilt()
    {
        fixture().addChat(4, QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"));
        QVERIFY(fixture().save());
        fixture().stopEngine();
        QFile damaged(fixture().storeDirectory() + QStringLiteral("/chatindex"));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(8192, '\x17'));
        damaged.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("chatindex.*unable to open the search index")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("chatindex")));
        fixture().startEngine();
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Chats CONTAINS \"lovel\""));
        QVERIFY(fixture().save());
        fixture().engine().beginSearch(search);
        QTRY_COMPARE(searchDays(search), QList<int>({4}));
        fixture().engine().endSearch(search);
    }

    void registrationsAreCounted()
    {
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Page CONTAINS \"x\""));
        QVERIFY(fixture().save());
        SearchEngine& engine = fixture().engine();
        engine.beginSearch(search);
        engine.beginSearch(search);
        engine.endSearch(search);
        QCOMPARE(engine.registrationCount(search), 1);
        engine.endSearch(search);
        QCOMPARE(engine.registrationCount(search), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("search with ID '.*' not found")));
        engine.endSearch(search);
    }

    void anUnsavedSearchIsRegisteredAfterASave()
    {
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Page CONTAINS \"x\""));
        QVERIFY(search->objectID().isTemporary());
        QVERIFY(fixture().engine().beginSearch(search));
        QVERIFY(fixture().engine().hasPendingRegistration(search));
        QTRY_COMPARE(fixture().engine().registrationCount(search), 1);
        QVERIFY(!search->objectID().isTemporary());
        fixture().engine().endSearch(search);
    }

    void endSearchCancelsARegistrationThatWaitsForItsSave()
    {
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Page CONTAINS \"x\""));
        SearchEngine& engine = fixture().engine();
        engine.beginSearch(search);
        engine.endSearch(search);
        QVERIFY(!engine.hasPendingRegistration(search));
        // A later registration is not disturbed by the cancelled one.
        QVERIFY(fixture().save());
        engine.beginSearch(search);
        QCOMPARE(engine.registrationCount(search), 1);
        engine.endSearch(search);
        QCOMPARE(engine.registrationCount(search), 0);
    }

    void requestsDuringAPassGiveOneMorePass()
    {
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Page CONTAINS \"x\""));
        QVERIFY(fixture().save());
        SearchEngine& engine = fixture().engine();
        testsupport::Gate gate;
        const auto release = qScopeGuard([&gate] { gate.open(); });
        engine.setWorkerHook([&gate](const QString& step) {
            if (step == QLatin1String("pass"))
                gate.enterAndWait();
        });
        const int before = engine.passCount();
        engine.beginSearch(search);
        QVERIFY(gate.waitUntilEntered());
        for (int i = 0; i < 10; ++i)
            engine.refreshSearch(QStringLiteral("test"));
        gate.open();
        QVERIFY(gate.waitUntilEntered());
        QCOMPARE(engine.passCount(), before + 2);
        gate.open();
        engine.refreshSearch(QStringLiteral("test"));
        QVERIFY(gate.waitUntilEntered());
        QCOMPARE(engine.passCount(), before + 3);
        engine.setWorkerHook({});
        gate.open();
        engine.endSearch(search);
        // The worker is done with the gate before the gate goes.
        fixture().stopEngine();
    }

    void aMalformedPredicateKeepsThePreviousDays()
    {
        fixture().addText(3, QStringLiteral("kiwi"));
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Text CONTAINS \"kiwi\""));
        QVERIFY(fixture().save());
        fixture().engine().beginSearch(search);
        QTRY_COMPARE(searchDays(search), QList<int>({3}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error: ")));
        search->setPredicate(QStringLiteral("Text CONTAINS ((("));
        QTRY_VERIFY(search->isFetching());
        // The error is logged late in that pass: passes run one after another, so the next
        // pass starting means it has ended.
        const int passesSoFar = fixture().engine().passCount();
        fixture().engine().endSearch(search);
        fixture().engine().refreshSearch(QStringLiteral("test"));
        QTRY_VERIFY(fixture().engine().passCount() > passesSoFar);
        QCOMPARE(searchDays(search), QList<int>({3}));
    }

    void aPassAfterASaveEvaluatesAgainOnlyWhatTheSaveCouldChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("evaluated");
        QTest::newRow("nothing it looks at") << "chat" << QList<int>{3, 4} << 0;
        QTest::newRow("a new text") << "new text" << QList<int>{3, 4, 5} << 1;
        QTest::newRow("a text emptied") << "empty text" << QList<int>{4} << 1;
        QTest::newRow("a mail moved to another day") << "move mail" << QList<int>{3, 6} << 1;
        QTest::newRow("a day deleted") << "delete day" << QList<int>{4} << 2;
    }

    void aPassAfterASaveEvaluatesAgainOnlyWhatTheSaveCouldChange()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, days);
        QFETCH(int, evaluated);
        TextElement* text = fixture().addText(3, QStringLiteral("plum pie"));
        MailElementItem* mail = fixture().addMail(4, QStringLiteral("plums"), QStringLiteral("shop@example.org"), QStringLiteral("ripe"));
        fixture().addChat(8, QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        fixture().day(5);
        fixture().day(6)->mailElement();
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Text CONTAINS 'plum' OR Emails CONTAINS 'plum'"));
        QVERIFY(fixture().save());
        fixture().engine().beginSearch(search);
        QTRY_COMPARE(searchDays(search), QList<int>({3, 4}));
        QTRY_VERIFY(!search->isFetching());
        const int before = fixture().engine().evaluatedComparisonCount();

        if (change == QLatin1String("chat"))
            fixture().addChat(8, QStringLiteral("Ben"), QStringLiteral("ben@example.org"));
        else if (change == QLatin1String("new text"))
            fixture().addText(5, QStringLiteral("plum jam"));
        else if (change == QLatin1String("empty text"))
            text->setText(appkit::AttributedText());
        else if (change == QLatin1String("move mail"))
            mail->setElement(fixture().day(6)->mailElement());
        else if (change == QLatin1String("delete day"))
            fixture().context().deleteObject(fixture().day(3));
        QVERIFY(fixture().save());
        // The pass is over once the search's days are back and it is no longer dirty.
        search->setIsDirty(true);
        fixture().engine().refreshSearch(QStringLiteral("test"));
        QTRY_VERIFY(!search->isDirty());
        QCOMPARE(searchDays(search), days);
        QCOMPARE(fixture().engine().evaluatedComparisonCount() - before, evaluated);
        // What was kept is what a pass of its own would find.
        QCOMPARE(fixture().daysFound(QStringLiteral("Text CONTAINS 'plum' OR Emails CONTAINS 'plum'")), days);
        fixture().engine().endSearch(search);
    }

    void daysFoundAgainAsTheyWereAreNotSetAgain()
    {
        fixture().addText(3, QStringLiteral("quince"));
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Text CONTAINS 'quince'"));
        QVERIFY(fixture().save());
        int changes = 0;
        store::Observation observation = search->observe(QStringLiteral("days"), [&changes](const store::Change&) { ++changes; });
        fixture().engine().beginSearch(search);
        QTRY_COMPARE(searchDays(search), QList<int>({3}));
        const int afterFirst = changes;
        search->setIsDirty(true);
        fixture().engine().refreshSearch(QStringLiteral("test"));
        QTRY_VERIFY(!search->isDirty());
        QVERIFY(!search->isFetching());
        QCOMPARE(changes, afterFirst);
        fixture().engine().endSearch(search);
    }

    void theFirstResultReplacesStoredDaysEvenWhenEmpty()
    {
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Text CONTAINS 'nothing'"));
        // Days a pass of an earlier session stored.
        search->setToMany(QStringLiteral("days"), {fixture().day(4)});
        QVERIFY(fixture().save());
        search->setIsDirty(true);
        fixture().engine().beginSearch(search);
        QTRY_VERIFY(!search->isDirty());
        QVERIFY(search->days().isEmpty());
        fixture().engine().endSearch(search);
    }

    void aDeletedSearchGetsNoResult()
    {
        PredicateSearch* search = fixture().addSearch(QStringLiteral("Page CONTAINS \"x\""));
        QVERIFY(fixture().save());
        auto task = std::make_shared<SearchTask>();
        task->search = search;
        task->objectID = search->objectID();
        fixture().context().deleteObject(search);
        fixture().context().processPendingChanges();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("search object is deleted")));
        fixture().engine().searchResultsUpdated(task, {});
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--save-and-die") == 0) {
        QGuiApplication app(argc, argv);
        return saveAndDie(QString::fromLocal8Bit(argv[2]));
    }
    testsupport::isolateHome();
    QGuiApplication app(argc, argv);
    SearchEngineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchengine.moc"
