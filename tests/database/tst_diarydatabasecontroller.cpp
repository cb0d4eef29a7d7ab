#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/shell/database/DatabaseTrashDetector.h"
#include "MacOS/shell/database/DeletedStoreRemoval.h"
#include "MacOS/shell/database/DiaryDatabaseAutosaver.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/database/FileDeletionTracker.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "MacOS/shell/undo/UndoController.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/Predicate.h"
#include "platform/system/ExclusiveFileLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// A search engine as the search part of the program will offer it.
class SearchEngine : public QObject, public StoreSearchEngine {
    Q_OBJECT
public:
    Q_INVOKABLE SearchEngine() { ++made; }
    bool initWithPath(const QString& storeDirectory, store::Context* context) override
    {
        if (failNext) {
            failNext = false;
            throw foundation::Exception(QStringLiteral("the indexes cannot be opened"));
        }
        path = storeDirectory;
        this->context = context;
        return true;
    }
    Q_INVOKABLE void dispose() { ++disposed; }

    static inline int made = 0;
    static inline int disposed = 0;
    static inline bool failNext = false;
    QString path;
    store::Context* context = nullptr;
};

// The default diagram of the calendar kind, as the diagrams part of the program will offer it.
class CalendarDiagramCreator : public QObject, public DefaultDiagramCreating {
    Q_OBJECT
public:
    Q_INVOKABLE CalendarDiagramCreator() = default;
    void createDefaultDiagramsInDiary(Diary* diary) override
    {
        store::ManagedObject* diagram = diary->managedObjectContext()->insertNewObject(QStringLiteral("Diagram"));
        diagram->setValue(QStringLiteral("title"), QStringLiteral("Calendar"));
        diagram->setToOne(QStringLiteral("diary"), diary);
    }
};

namespace {

QList<store::ManagedObject*> all(store::Context* context, const QString& entity)
{
    store::FetchRequest request;
    request.entity = context->model().entity(entity);
    return context->execute(request).value_or(QList<store::ManagedObject*>());
}

QString strayFile()
{
    return QDir(DiaryDatabaseController::databasePath()).filePath(QStringLiteral("Diary_62/files/77.jpeg"));
}

void putStrayFile()
{
    QDir().mkpath(QFileInfo(strayFile()).absolutePath());
    QFile file(strayFile());
    file.open(QIODevice::WriteOnly);
}

} // namespace

// Loading and unloading the store with its services, deleting it, and its lock.
class DiaryDatabaseControllerTest : public QObject {
    Q_OBJECT

private:
    ConfigurationNode m_node{DiaryDatabaseController::configurationKey};

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry::shared().registerClass<SearchEngine>();
        foundation::ClassRegistry::shared().registerClass<CalendarDiagramCreator>();
    }

    void init()
    {
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        m_node.setValue(QVariant(), DiaryDatabaseController::lastDeleteLeakedFilesDateKey);
        m_node.setValue(QVariant(), DiaryDatabaseController::lastCollectLeakedObjectsDateKey);
    }

    void cleanup()
    {
        QCOMPARE(ProgressIndicator::sharedIndicator().depth(), 0);
    }

    void theFirstLoadMakesTheStoreWithItsServices()
    {
        DiaryDatabaseController controller;
        QVERIFY(!QFileInfo::exists(DiaryDatabaseController::databasePath()));
        bool created = false;
        foundation::Error error;
        const int enginesBefore = SearchEngine::made;
        QVERIFY2(controller.loadDatabase(&created, &error), qPrintable(error.description()));
        QVERIFY(created);
        QVERIFY(controller.loaded());
        QVERIFY(controller.diary());
        QCOMPARE(controller.diary()->dataPath(), QDir(DiaryDatabaseController::databasePath()).filePath(QStringLiteral("Diary_62")));
        QVERIFY(controller.trashDetector() && controller.autosaver() && controller.fileDeletionTracker() && controller.undoController());
        QCOMPARE(controller.diary()->undoController(), controller.undoController());
        QCOMPARE(controller.undoController()->diary(), controller.diary());
        QCOMPARE(SearchEngine::made, enginesBefore + 1);
        auto* engine = qobject_cast<SearchEngine*>(controller.searchEngine());
        QVERIFY(engine);
        QCOMPARE(engine->path, DiaryDatabaseController::databasePath());
        QCOMPARE(engine->context, controller.context());
        // Both sweeps ran: their dates are stored.
        QCOMPARE(m_node.value(DiaryDatabaseController::lastDeleteLeakedFilesDateKey).typeId(), QMetaType::QDateTime);
        QCOMPARE(m_node.value(DiaryDatabaseController::lastCollectLeakedObjectsDateKey).typeId(), QMetaType::QDateTime);

        const int disposedBefore = SearchEngine::disposed;
        Diary* diary = controller.diary();
        controller.unloadDatabase();
        QVERIFY(!controller.loaded());
        QVERIFY(!controller.diary() && !controller.searchEngine() && !controller.autosaver() && !controller.undoController());
        QVERIFY(!controller.trashDetector() && !controller.fileDeletionTracker() && !controller.coreDatabase());
        QCOMPARE(SearchEngine::disposed, disposedBefore + 1);
        Q_UNUSED(diary);

        // The diary stays the one diary of the store.
        QVERIFY(controller.loadDatabase(&created));
        QVERIFY(!created);
        QCOMPARE(all(controller.context(), QStringLiteral("Diary")).size(), 1);
        controller.unloadDatabase();
        controller.unloadDatabase();
        QVERIFY(!controller.loaded());
    }

    void aSecondLoadIsRefused()
    {
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        Diary* diary = controller.diary();
        foundation::Error error;
        QVERIFY(!controller.loadDatabase(nullptr, &error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("database is already loaded"));
        QVERIFY(controller.loaded());
        QCOMPARE(controller.diary(), diary);
    }

    void aStoreThatCannotBeOpenedLeavesNothingLoaded()
    {
        QDir().mkpath(DiaryDatabaseController::databasePath());
        QFile garbage(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath()));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        DiaryDatabaseController controller;
        bool created = true;
        foundation::Error error;
        QVERIFY(!controller.loadDatabase(&created, &error));
        QVERIFY(!created);
        QCOMPARE(error.localizedDescription(), QStringLiteral("Unable to open database core."));
        QVERIFY(!error.userInfo().value(foundation::ErrorKey::UnderlyingError).value<foundation::Error>().isNull());
        QVERIFY(!controller.loaded() && !controller.coreDatabase() && !controller.diary() && !controller.trashDetector());
        // The lock went with the failed load.
        sys::ExclusiveFileLock lock(CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath()));
        QVERIFY(lock.tryLock());
    }

    void anExceptionWhileLoadingBecomesAnError()
    {
        DiaryDatabaseController controller;
        SearchEngine::failNext = true;
        foundation::Error error;
        QVERIFY(!controller.loadDatabase(nullptr, &error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("Unexpected exception while loading database."));
        QVERIFY(!controller.loaded() && !controller.autosaver());
        QVERIFY(controller.loadDatabase());
    }

    void sweepsRunWhenTheirDateIsMissingOrOld_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("runs");
        QTest::newRow("missing") << QVariant() << true;
        QTest::newRow("a number") << QVariant(12345) << true;
        QTest::newRow("before February 2010") << QVariant(DateAdditions::dateWithYear(2010, 1, 31)) << true;
        QTest::newRow("1 February 2010") << QVariant(DateAdditions::dateWithYear(2010, 2, 1)) << false;
        QTest::newRow("later") << QVariant(DateAdditions::dateWithYear(2020, 6, 1)) << false;
    }

    void sweepsRunWhenTheirDateIsMissingOrOld()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, runs);
        {
            DiaryDatabaseController first;
            QVERIFY(first.loadDatabase());
        }
        putStrayFile();
        m_node.setValue(stored, DiaryDatabaseController::lastDeleteLeakedFilesDateKey);
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        QCOMPARE(QFile::exists(strayFile()), !runs);
        const QVariant after = m_node.value(DiaryDatabaseController::lastDeleteLeakedFilesDateKey);
        QCOMPARE(after.typeId(), QMetaType::QDateTime);
        if (!runs)
            QCOMPARE(after, stored);
        QCOMPARE(DiaryDatabaseController::isSweepDue(stored), runs);
    }

    void theStoreIsDeletedOnlyWhileUnloaded()
    {
        DiaryDatabaseController controller;
        QVERIFY(controller.deleteDatabase());
        QVERIFY(controller.loadDatabase());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("database could not be deletes while it is loaded")));
        QVERIFY(!controller.deleteDatabase());
        QVERIFY(QFileInfo::exists(DiaryDatabaseController::databasePath()));
        controller.unloadDatabase();
        QVERIFY(controller.deleteDatabase());
        QVERIFY(!QFileInfo::exists(DiaryDatabaseController::databasePath()));
    }

    // The store's folder is gone from its place at once; its files follow on a thread of
    // their own, while a new diary is loaded in its place.
    void aDeletedStoreIsRemovedWhileTheNextOneLoads()
    {
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        const QDir files(QDir(DiaryDatabaseController::databasePath()).filePath(QStringLiteral("many/files")));
        QVERIFY(QDir().mkpath(files.path()));
        for (int number = 0; number < 500; ++number) {
            QFile file(files.filePath(QStringLiteral("%1.emlx").arg(number)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A link out of the folder is removed, never followed.
        QTemporaryDir outside;
        QFile kept(QDir(outside.path()).filePath(QStringLiteral("kept.txt")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        QVERIFY(QFile::link(outside.path(), files.filePath(QStringLiteral("outside"))));
        controller.unloadDatabase();

        QVERIFY(controller.deleteDatabase());
        QVERIFY(!QFileInfo::exists(DiaryDatabaseController::databasePath()));
        QVERIFY(controller.loadDatabase());
        QVERIFY(controller.diary());
        QTRY_VERIFY(controller.deletedStoreRemoval()->setAsideFolders().isEmpty());
        QTRY_VERIFY(!controller.deletedStoreRemoval()->isRemoving());
        QVERIFY(kept.exists());
        QVERIFY(QFileInfo::exists(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath())));
    }

    // A removal the program did not finish is taken up after the next load.
    void whatAnEndedProgramLeftSetAsideIsRemovedLater()
    {
        {
            DiaryDatabaseController first;
            QVERIFY(first.loadDatabase());
            first.unloadDatabase();
            QVERIFY(DeletedStoreRemoval::setAside(DiaryDatabaseController::databasePath()));
        }
        QCOMPARE(DeletedStoreRemoval(ApplicationSupportDirectory::path()).setAsideFolders().size(), 1);
        DiaryDatabaseController next;
        QVERIFY(next.loadDatabase());
        QTRY_VERIFY(next.deletedStoreRemoval()->setAsideFolders().isEmpty());
        // A controller that goes while it removes stops between two files.
        next.unloadDatabase();
        QVERIFY(next.deleteDatabase());
    }

    void aViewDescriptorFindsItsObjectInTheLoadedStore()
    {
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        Day* day = controller.diary()->dayWithDate(DateAdditions::dateWithYear(2015, 6, 1));
        QVERIFY(controller.context()->save());
        const auto descriptor = ManagedObjectViewDescriptor::make({}, QStringLiteral("DayViewController"), day->objectID().uriRepresentation());
        QCOMPARE(descriptor->object(), nullptr);
        descriptor->setDatabase(&controller);
        QCOMPARE(descriptor->object(), day);

        const auto unknown = ManagedObjectViewDescriptor::make({}, QStringLiteral("DayViewController"), QUrl(QStringLiteral("x-store://elsewhere/Day/p1")));
        unknown->setDatabase(&controller);
        QCOMPARE(unknown->object(), nullptr);

        controller.context()->deleteObject(day);
        QVERIFY(controller.context()->save());
        QCOMPARE(descriptor->object(), nullptr);
        controller.unloadDatabase();
        QCOMPARE(descriptor->object(), nullptr);
    }

    void onlyOneHolderOfTheStore()
    {
        DiaryDatabaseController holder;
        QVERIFY(holder.loadDatabase());
        DiaryDatabaseController second;
        foundation::Error error;
        QVERIFY(!second.loadDatabase(nullptr, &error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("The diary is in use by another program."));
        QVERIFY(ErrorAdditions::recursiveDescription(error, true, false).contains(QString::number(QCoreApplication::applicationPid())));
        QVERIFY(!second.loaded() && !second.coreDatabase());
        // Nor can it be deleted from under the holder.
        holder.unloadDatabase();
        QVERIFY(second.loadDatabase());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to delete database image: .*held by")));
        QVERIFY(!holder.deleteDatabase());
        QVERIFY(QFileInfo::exists(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath())));
    }

    void anotherProcessHoldingTheStoreIsRefused()
    {
        QDir().mkpath(DiaryDatabaseController::databasePath());
        QProcess holder;
        holder.start(QStringLiteral("/usr/bin/flock"), {QStringLiteral("--exclusive"), QStringLiteral("--no-fork"),
                                                        CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath()),
                                                        QStringLiteral("/bin/sleep"), QStringLiteral("60")});
        QVERIFY(holder.waitForStarted());
        DiaryDatabaseController controller;
        QTRY_VERIFY([] {
            sys::ExclusiveFileLock probe(CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath()));
            return !probe.tryLock();
        }());
        QVERIFY(!controller.loadDatabase());
        QVERIFY(!QFileInfo::exists(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath())));
        holder.kill();
        QVERIFY(holder.waitForFinished());
        foundation::Error error;
        QVERIFY2(controller.loadDatabase(nullptr, &error), qPrintable(ErrorAdditions::recursiveDescription(error, true, false)));
    }

    void openingStepsWithATextTitleTheProgress()
    {
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        ProgressIndicator& indicator = ProgressIndicator::sharedIndicator();
        indicator.push(1, QStringLiteral("Opening"));
        controller.database(controller.coreDatabase(), QString(), 0.5);
        QCOMPARE(indicator.title(), QStringLiteral("Opening"));
        controller.database(controller.coreDatabase(), QStringLiteral("Converting 1"), std::nullopt);
        QCOMPARE(indicator.title(), QStringLiteral("Converting 1"));
        CoreDatabase other(DatabaseModelInfo::diary(), QStringLiteral("/nonexistent"));
        controller.database(&other, QStringLiteral("Other"), std::nullopt);
        QCOMPARE(indicator.title(), QStringLiteral("Converting 1"));
        indicator.popTitle();
    }

    void aNewDiaryGetsItsDefaults()
    {
        ElementInfo::resetDefaultElements();
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        controller.createDefaultDiagrams();
        controller.createDefaultSearches();
        controller.createDefaultBookmarks();
        store::Context* context = controller.context();

        const QList<store::ManagedObject*> diagrams = all(context, QStringLiteral("Diagram"));
        QCOMPARE(diagrams.size(), 1);
        QCOMPARE(diagrams.first()->value(QStringLiteral("title")).toString(), QStringLiteral("Calendar"));

        const QList<store::ManagedObject*> searches = all(context, QStringLiteral("PredicateSearch"));
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches.first()->value(QStringLiteral("title")).toString(), QStringLiteral("Apple"));
        const store::Predicate predicate = store::Predicate::parse(searches.first()->value(QStringLiteral("predicate")).toString());
        QCOMPARE(predicate.predicateFormat(), QStringLiteral("Page CONTAINS \"Apple\" OR Page CONTAINS \"Mac\" OR Page CONTAINS \"iPod\" OR Page CONTAINS \"iPhone\""));
        QCOMPARE(searches.first()->toOne(QStringLiteral("diary")), controller.diary());

        const QList<store::ManagedObject*> bookmarks = all(context, QStringLiteral("Bookmark"));
        QCOMPARE(bookmarks.size(), 1);
        QCOMPARE(bookmarks.first()->value(QStringLiteral("title")).toString(), QStringLiteral("The first day of my diary"));
        QCOMPARE(bookmarks.first()->value(QStringLiteral("date")).toDateTime(), DateAdditions::currentDiaryDateWithZeroTime());
        QCOMPARE(bookmarks.first()->value(QStringLiteral("index")).toLongLong(), 0);
    }

    // The own card's city and last name each give a search for that word, titled with it; what
    // the card does not tell gives none. Each word reads back from the stored text unchanged.
    void personalSearchesFromTheOwnCard_data()
    {
        QTest::addColumn<std::optional<QString>>("city");
        QTest::addColumn<std::optional<QString>>("lastName");
        QTest::addColumn<QStringList>("titles");
        const std::optional<QString> none;
        QTest::newRow("no card") << none << none << QStringList{QStringLiteral("Apple")};
        QTest::newRow("city and name") << std::optional<QString>(QStringLiteral("Köln")) << std::optional<QString>(QStringLiteral("Brandt"))
                                       << QStringList{QStringLiteral("Apple"), QStringLiteral("Köln"), QStringLiteral("Brandt")};
        QTest::newRow("empty city") << std::optional<QString>(QStringLiteral("")) << std::optional<QString>(QStringLiteral("Brandt"))
                                    << QStringList{QStringLiteral("Apple"), QStringLiteral("Brandt")};
        QTest::newRow("quotes and backslashes") << std::optional<QString>(QStringLiteral("Say \"Hi\" \\ Town")) << none
                                                << QStringList{QStringLiteral("Apple"), QStringLiteral("Say \"Hi\" \\ Town")};
    }
    void personalSearchesFromTheOwnCard()
    {
        QFETCH(std::optional<QString>, city);
        QFETCH(std::optional<QString>, lastName);
        QFETCH(QStringList, titles);
        DiaryDatabaseController::setOwnCardLookup([&] { return DiaryDatabaseController::OwnCardFacts{city, lastName}; });
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        for (store::ManagedObject* search : all(controller.context(), QStringLiteral("PredicateSearch")))
            controller.context()->deleteObject(search);
        controller.context()->processPendingChanges();
        controller.createDefaultSearches();
        DiaryDatabaseController::setOwnCardLookup({});

        QStringList made;
        for (store::ManagedObject* search : all(controller.context(), QStringLiteral("PredicateSearch"))) {
            const QString title = search->value(QStringLiteral("title")).toString();
            made.append(title);
            // No index and no temporary flag of their own: the sidebar lists them as they come.
            QVERIFY(!search->value(QStringLiteral("index")).isValid());
            QCOMPARE(search->value(QStringLiteral("temporary")).toBool(), false);
            if (title == QStringLiteral("Apple"))
                continue;
            const store::Predicate predicate = store::Predicate::parse(search->value(QStringLiteral("predicate")).toString());
            QCOMPARE(predicate.kind(), store::Predicate::Kind::Comparison);
            QCOMPARE(predicate.leftExpression(), store::Expression::keyPath(QStringLiteral("Page")));
            QCOMPARE(predicate.operatorType(), store::ComparisonOperator::Contains);
            QCOMPARE(predicate.rightExpression().constantValue().toString(), title);
        }
        std::sort(made.begin(), made.end());
        std::sort(titles.begin(), titles.end());
        QCOMPARE(made, titles);
        controller.context()->rollback();
    }
};

LORVENDALE_TEST_MAIN(DiaryDatabaseControllerTest)
#include "tst_diarydatabasecontroller.moc"
