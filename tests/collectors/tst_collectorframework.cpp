#include "support/TestEnvironment.h"

#include "CollectorTestSupport.h"

#include "model/DiaryFixture.h"

#include "MacOS/collectors/framework/DaemonDataCollector.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/framework/MenuBarMessage.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/MailFile.h"
#include "Core/model/Day.h"
#include "Core/model/NamedRecord.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/model/PhotoFile.h"
#include "Core/model/Topic.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// What the stand-in collectors did, in order, across all of them.
QStringList& events()
{
    static QStringList list;
    return list;
}

// Stands in for the collectors of several kinds: counts its starts and stops and keeps the
// messages it is handed.
class RecordingCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RecordingCollector(QObject* parent = nullptr)
        : DaemonDataCollector(parent)
        , number(++made)
    {
    }
    void start() override
    {
        DaemonDataCollector::start();
        ++starts;
        events() << QStringLiteral("start %1").arg(number);
    }
    void stop() override
    {
        DaemonDataCollector::stop();
        ++stops;
        events() << QStringLiteral("stop %1").arg(number);
    }
    void menuBarMessage(const QString& message, const QVariant& object) override { messages.append({message, object}); }

    static inline int made = 0;
    int number;
    int starts = 0;
    int stops = 0;
    QList<std::pair<QString, QVariant>> messages;
};

class ThrowingCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ThrowingCollector(QObject* parent = nullptr) : DaemonDataCollector(parent) {}
    void start() override { throw foundation::Exception(QStringLiteral("cannot start")); }
    void stop() override { throw foundation::Exception(QStringLiteral("cannot stop")); }
    void menuBarMessage(const QString&, const QVariant&) override { throw foundation::Exception(QStringLiteral("cannot handle")); }
};

class RefusingCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RefusingCollector(QObject* parent = nullptr) : DaemonDataCollector(parent) {}
    bool initWithConfiguration(ConfigurationNode*) override { return false; }
};

void expectWarning(const QString& text)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(text) + QLatin1Char('$')));
}

QVariantMap entry(const QString& id, const QString& guid = QString())
{
    QVariantMap fields{{ElementInfo::elementIdKey, id}};
    if (!guid.isNull())
        fields.insert(ElementInfo::guidKey, guid);
    return fields;
}

void setLayout(const QVariantList& layout)
{
    ElementInfo::elementsConfiguration()->setValue(layout, ElementInfo::defaultElementsKey);
}

qsizetype topicCount(store::Context& context)
{
    return ContextAdditions::fetchObjects(context, Topic::staticEntityClass(), {}).size();
}

// A process posting a menu-bar message, or only running when it is given none.
class Peer {
public:
    explicit Peer(const QString& program, const QStringList& arguments = {})
    {
        m_process.start(program, arguments);
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(10000) || !m_process.readLine().startsWith("ready"))
            qFatal("the peer %s did not start", qPrintable(program));
    }
    ~Peer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

} // namespace

class CollectorFrameworkTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    std::unique_ptr<Peer> m_agent;

    void makeManager() { m_manager = collectortest::managerFor(m_fixture->diary()); }

    QStringList kinds() const
    {
        QStringList ids;
        for (DaemonDataCollector* collector : m_manager->collectors())
            ids << collector->elementInfo()->id();
        return ids;
    }

    RecordingCollector* recording(const QString& id) const
    {
        for (DaemonDataCollector* collector : m_manager->collectors()) {
            if (collector->elementInfo()->id() == id)
                return qobject_cast<RecordingCollector*>(collector);
        }
        return nullptr;
    }

    sys::DistributedNotification notificationFrom(std::optional<qint64> pid, const QVariantMap& userInfo) const
    {
        return {MenuBarMessage::notificationName, QString(), userInfo, QStringLiteral(":1.999"), pid};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The classes the table names, before the registry first reads it.
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass(QStringLiteral("DaemonFeelingDataCollector"), &RecordingCollector::staticMetaObject);
        registry.registerClass(QStringLiteral("DaemonCameraImageDataCollector"), &RecordingCollector::staticMetaObject);
        registry.registerClass(QStringLiteral("DaemonComputerUsageDataCollector"), &RecordingCollector::staticMetaObject);
        registry.registerClass(QStringLiteral("WeatherDataCollector"), &DaemonDataCollector::staticMetaObject);
        registry.registerClass(QStringLiteral("DaemonNewsDataCollector"), &ThrowingCollector::staticMetaObject);
        registry.registerClass(QStringLiteral("MusicCollector"), &RefusingCollector::staticMetaObject);
        QVERIFY(ElementInfo::elementInfoForElementId(QStringLiteral("Feeling"))->daemonCollectorClass());

        sys::InstallLayout::setProgramDirectory(QFileInfo(QStringLiteral(MENUBAR_AGENT_PEER)).absolutePath());
        m_agent = std::make_unique<Peer>(QStringLiteral(MENUBAR_AGENT_PEER));
    }

    void cleanupTestCase()
    {
        m_agent.reset();
        sys::InstallLayout::setProgramDirectory(QString());
    }

    void init()
    {
        events().clear();
        setLayout({});
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_fixture.reset();
    }

    void collectorsFollowThePageLayout()
    {
        setLayout({entry(QStringLiteral("Feeling")), entry(QStringLiteral("Text")), entry(QStringLiteral("Weather")),
            QVariantMap{{QStringLiteral("GUID"), QStringLiteral("g")}}, entry(QStringLiteral("Nope")), entry(QStringLiteral("Feeling"))});
        expectWarning(QStringLiteral("missing 'ElementID'"));
        expectWarning(QStringLiteral("unable to get ElementInfo for ID 'Nope'"));
        makeManager();
        // Text has no collector; the second Feeling entry equals the first.
        QCOMPARE(kinds(), (QStringList{QStringLiteral("Feeling"), QStringLiteral("Weather")}));
        QPointer<RecordingCollector> feeling = recording(QStringLiteral("Feeling"));
        QCOMPARE(feeling->starts, 0);
        QCOMPARE(feeling->manager(), m_manager.get());
        QCOMPARE(feeling->configuration(), ElementInfo::elementInfoForElementId(QStringLiteral("Feeling"))->configuration());

        m_manager->start();
        QCOMPARE(feeling->starts, 1);
        QVERIFY(m_manager->collectors().at(1)->isStarted());

        // A kind that leaves the layout is stopped and dropped; one that joins starts at once.
        QPointer<DaemonDataCollector> weather = m_manager->collectors().at(1);
        setLayout({entry(QStringLiteral("Feeling")), entry(QStringLiteral("CameraImage"))});
        QCOMPARE(kinds(), (QStringList{QStringLiteral("Feeling"), QStringLiteral("CameraImage")}));
        QCOMPARE(recording(QStringLiteral("CameraImage"))->starts, 1);
        QVERIFY(weather && !weather->isStarted());
        QTRY_VERIFY(!weather);
        QCOMPARE(feeling->starts, 1);

        setLayout({entry(QStringLiteral("Feeling")), entry(QStringLiteral("CameraImage")), entry(QStringLiteral("Weather"))});
        QCOMPARE(kinds().last(), QStringLiteral("Weather"));
        QVERIFY(m_manager->collectors().last()->isStarted());

        // An entry that changes in any key is another entry: its collector is made and started
        // before the old one is stopped.
        const int oldFeeling = feeling->number;
        events().clear();
        setLayout({entry(QStringLiteral("Feeling"), QStringLiteral("G-1")), entry(QStringLiteral("CameraImage")), entry(QStringLiteral("Weather"))});
        QCOMPARE(kinds(), (QStringList{QStringLiteral("CameraImage"), QStringLiteral("Weather"), QStringLiteral("Feeling")}));
        const int newFeeling = recording(QStringLiteral("Feeling"))->number;
        QVERIFY(newFeeling != oldFeeling);
        QCOMPARE(events(), (QStringList{QStringLiteral("start %1").arg(newFeeling), QStringLiteral("stop %1").arg(oldFeeling)}));

        m_manager->stop();
        QCOMPARE(recording(QStringLiteral("CameraImage"))->stops, 1);
        QVERIFY(!recording(QStringLiteral("Feeling"))->isStarted());
        // Disposed, the manager no longer follows the layout.
        m_manager->dispose();
        setLayout({});
        QCOMPARE(kinds().size(), 3);
    }

    void failingCollectorsAreLoggedAndTheOthersGoOn()
    {
        setLayout({entry(QStringLiteral("Music")), entry(QStringLiteral("News")), entry(QStringLiteral("Feeling"))});
        expectWarning(QStringLiteral("unable to create data collector 'RefusingCollector'"));
        makeManager();
        QCOMPARE(kinds(), (QStringList{QStringLiteral("News"), QStringLiteral("Feeling")}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("exception while starting data collector '.*ThrowingCollector.*': cannot start$")));
        m_manager->start();
        QCOMPARE(recording(QStringLiteral("Feeling"))->starts, 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("exception while stopping data collector '.*': cannot stop$")));
        m_manager->stop();
        QCOMPARE(recording(QStringLiteral("Feeling"))->stops, 1);
    }

    void transactionMisuseRaises()
    {
        DaemonDataCollector loose;
        expectWarning(QStringLiteral("'beginUpdatingDatabase' has no manager to get a diary object"));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, loose.beginUpdatingDatabase());
        QVERIFY(!loose.isUpdatingDatabase());

        makeManager();
        DaemonDataCollector collector;
        collector.setManager(m_manager.get());
        QCOMPARE(collector.beginUpdatingDatabase(), m_fixture->diary());
        expectWarning(QStringLiteral("'beginUpdatingDatabase' called twice"));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, collector.beginUpdatingDatabase());
        QVERIFY(collector.isUpdatingDatabase());
        collector.cancelUpdatingDatabase();
        expectWarning(QStringLiteral("'endUpdatingDatabase' or 'cancelUpdatingDatabase' called twice"));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, collector.endUpdatingDatabase());
        expectWarning(QStringLiteral("'endUpdatingDatabase' or 'cancelUpdatingDatabase' called twice"));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, collector.cancelUpdatingDatabase());
        // The protocol still works after the misuse.
        collector.beginUpdatingDatabase();
        QVERIFY(collector.endUpdatingDatabase());
    }

    void changesOfOthersAreSavedBeforeAndSurviveACancel()
    {
        makeManager();
        DaemonDataCollector collector;
        collector.setManager(m_manager.get());
        store::Context& context = m_fixture->context();
        NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), m_fixture->diary(), QStringLiteral("typed by the user"));
        Diary* diary = collector.beginUpdatingDatabase();
        QVERIFY(!context.hasChanges());
        NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), diary, QStringLiteral("collected"));
        collector.cancelUpdatingDatabase();
        QVERIFY(!context.hasChanges());
        m_manager.reset();
        m_fixture->reopen();
        QCOMPARE(topicCount(m_fixture->context()), 1);
        QVERIFY(NamedRecord::recordNamed(Topic::staticEntityClass(), m_fixture->diary(), QStringLiteral("typed by the user")));
    }

    // Another connection holds the store's write lock: the save fails for real.
    void aFailedSaveIsRolledBackAndReported()
    {
        makeManager();
        DaemonDataCollector collector;
        collector.setManager(m_manager.get());
        QVERIFY(m_fixture->save());
        std::unique_ptr<store::sqlite::Connection> other = m_fixture->holdWriteLock();

        Diary* diary = collector.beginUpdatingDatabase();
        NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), diary, QStringLiteral("lost"));
        // A stored file is written before the save; its bytes must not outlive the rollback.
        MailFile* file = MailFile::insert(diary->managedObjectContext());
        file->setDiary(diary);
        QVERIFY(file->copyData("message of a failed batch"));
        const QString written = file->fullPath();
        QVERIFY(QFileInfo::exists(written));
        QVERIFY(!collector.endUpdatingDatabase());
        QVERIFY(!collector.isUpdatingDatabase());
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(!QFileInfo::exists(written));

        QVERIFY(other->exec(QStringLiteral("ROLLBACK"), nullptr));
        collector.beginUpdatingDatabase();
        NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), diary, QStringLiteral("kept"));
        QVERIFY(collector.endUpdatingDatabase());
        m_manager.reset();
        m_fixture->reopen();
        QCOMPARE(topicCount(m_fixture->context()), 1);
    }

    // The user's unsaved text and a picture just imported wait while the store refuses writes:
    // the batch waits with them and runs at a later turn, which saves them too.
    void aBatchWaitsWhileThePendingChangesCannotBeSaved()
    {
        makeManager();
        DaemonDataCollector collector;
        collector.setManager(m_manager.get());
        store::Context& context = m_fixture->context();
        Diary* diary = m_fixture->diary();
        NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), diary, QStringLiteral("typed by the user"));
        PhotoFile* picture = PhotoFile::insert(&context);
        picture->setDiary(diary);
        QVERIFY(picture->copyData("picture the user imported"));
        const QString picturePath = picture->fullPath();
        const auto collect = [](Diary& into) {
            NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), &into, QStringLiteral("collected"));
            return true;
        };

        std::unique_ptr<store::sqlite::Connection> other = m_fixture->holdWriteLock();
        bool ran = false;
        expectWarning(QStringLiteral("error saving the pending changes -> this batch waits for the next turn"));
        QVERIFY(!collector.updateDatabase([&](Diary& into) { ran = true; return collect(into); }, [](const std::exception&) {}));
        QVERIFY(!ran);
        QVERIFY(!collector.isUpdatingDatabase());
        QVERIFY(picture->isInserted());
        QVERIFY(NamedRecord::recordNamed(Topic::staticEntityClass(), diary, QStringLiteral("typed by the user")));
        QCOMPARE(picture->readData(), QByteArray("picture the user imported"));

        QVERIFY(other->exec(QStringLiteral("ROLLBACK"), nullptr));
        QVERIFY(collector.updateDatabase(collect, [](const std::exception&) {}));
        QVERIFY(!context.hasChanges());
        m_manager.reset();
        m_fixture->reopen();
        QCOMPARE(topicCount(m_fixture->context()), 2);
        QCOMPARE(ContextAdditions::fetchObjects(m_fixture->context(), PhotoFile::staticEntityClass(), {}).size(), 1);
        QVERIFY(QFileInfo::exists(picturePath));
    }

    void stoppingWithAnOpenTransactionRollsItBack()
    {
        makeManager();
        DaemonDataCollector collector;
        collector.setManager(m_manager.get());
        collector.start();
        Diary* diary = collector.beginUpdatingDatabase();
        NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), diary, QStringLiteral("half written"));
        expectWarning(QStringLiteral("there is still a database context -> that's illegal"));
        collector.stop();
        QVERIFY(!collector.isUpdatingDatabase());
        QVERIFY(!m_fixture->context().hasChanges());
        QCOMPARE(topicCount(m_fixture->context()), 0);
        collector.beginUpdatingDatabase();
        collector.cancelUpdatingDatabase();
    }

    // What a transaction wrote leaves memory once it is saved: many transactions keep no more
    // than one of them. Also items the full-text indexes take (no search engine runs here):
    // without a stored document they are indexed at the next opening anyway.
    void transactionsKeepNothingOfWhatTheyWrote_data()
    {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("songs") << false;
        QTest::newRow("indexed news") << true;
    }

    void transactionsKeepNothingOfWhatTheyWrote()
    {
        QFETCH(bool, indexed);
        makeManager();
        DaemonDataCollector collector;
        collector.setManager(m_manager.get());
        store::Context& context = m_fixture->context();
        const QDateTime day = DateAdditions::dateWithYear(2024, 5, 2);
        const auto elementOf = [&](Diary& diary) -> Element* {
            Day* page = diary.dayWithDate(day);
            return indexed ? static_cast<Element*>(page->newsElement()) : page->musicElement();
        };
        qsizetype afterFirst = 0;
        for (int transaction = 0; transaction < 30; ++transaction) {
            QVERIFY(collector.updateDatabase(
                [&](Diary& diary) {
                    Element* element = elementOf(diary);
                    for (int item = 0; item < 10; ++item) {
                        const QString name = QStringLiteral("item %1.%2").arg(transaction).arg(item);
                        if (indexed) {
                            NewsElementItem* article = NewsElementItem::insert(&context);
                            article->setTitle(name);
                            article->setElement(static_cast<NewsElement*>(element));
                        } else {
                            MusicElementItem* song = MusicElementItem::insert(&context);
                            song->setSong(name);
                            song->setElement(static_cast<MusicElement*>(element));
                        }
                    }
                    return true;
                },
                [](const std::exception&) {}));
            if (transaction == 0)
                afterFirst = context.registeredObjectCount();
            QVERIFY(context.registeredObjectCount() <= afterFirst);
        }
        QCOMPARE(elementOf(*m_fixture->diary())->toMany(QStringLiteral("items")).size(), 300);
    }

    // An item whose stored document must be renewed keeps its flag for the search engine.
    void itemsWhoseDocumentsMustBeRenewedStay()
    {
        makeManager();
        DaemonDataCollector collector;
        collector.setManager(m_manager.get());
        store::Context& context = m_fixture->context();
        const QDateTime day = DateAdditions::dateWithYear(2024, 5, 3);
        QVERIFY(collector.updateDatabase(
            [&](Diary& diary) {
                for (const std::optional<qint64> document : {std::optional<qint64>(7), std::optional<qint64>()}) {
                    NewsElementItem* article = NewsElementItem::insert(&context);
                    article->setTitle(QStringLiteral("headline"));
                    article->setElement(diary.dayWithDate(day)->newsElement());
                    article->setSearchIndexID(document);
                }
                return true;
            },
            [](const std::exception&) {}));
        QList<NewsElementItem*> staying;
        for (store::ManagedObject* object : context.registeredObjects()) {
            if (auto* article = dynamic_cast<NewsElementItem*>(object))
                staying.append(article);
        }
        QCOMPARE(staying.size(), 1);
        QCOMPARE(staying.first()->searchIndexID(), std::optional<qint64>(7));
        QVERIFY(staying.first()->updateIndexRequired());
        store::FetchRequest stored;
        stored.entity = NewsElementItem::entityDescription(&context);
        QCOMPARE(context.count(stored), std::optional<qint64>(2));
    }

    void updatesThatRaiseOrRefuseAreRolledBack()
    {
        makeManager();
        DaemonDataCollector collector;
        collector.setManager(m_manager.get());
        QString failure;
        const auto write = [](Diary& diary) { NamedRecord::recordNamedMakingIt(Topic::staticEntityClass(), &diary, QStringLiteral("x")); };
        QVERIFY(!collector.updateDatabase([&](Diary& diary) -> bool { write(diary); throw foundation::Exception(QStringLiteral("broken")); },
            [&](const std::exception& raised) { failure = describeCaughtException(raised); }));
        QCOMPARE(failure, QStringLiteral("broken"));
        QVERIFY(!collector.updateDatabase([&](Diary& diary) { write(diary); return false; }, [](const std::exception&) {}));
        QVERIFY(!m_fixture->context().hasChanges());
        QCOMPARE(topicCount(m_fixture->context()), 0);
        QVERIFY(collector.updateDatabase([&](Diary& diary) { write(diary); return true; }, [](const std::exception&) {}));
        QCOMPARE(topicCount(m_fixture->context()), 1);
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void menuBarMessagesOfOurAgent_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("refusal");
        const QString feeling = QStringLiteral("Feeling");
        const QString camera = QStringLiteral("CameraImage");
        const auto message = [](const QString& id, const QString& name, const QVariant& object) {
            QVariantMap userInfo{{MenuBarMessage::elementIdKey, id}, {MenuBarMessage::messageKey, name}};
            if (object.isValid())
                userInfo.insert(MenuBarMessage::objectKey, object);
            return userInfo;
        };
        const QString feelingValue = MenuBarMessage::feelingValueMessage;
        const QString captured = MenuBarMessage::capturedDataMessage;
        QTest::newRow("feeling") << message(feeling, feelingValue, qint64(-2)) << QString();
        QTest::newRow("feeling as int") << message(feeling, feelingValue, 2) << QString();
        QTest::newRow("picture") << message(camera, captured, collectortest::pictureData()) << QString();
        QTest::newRow("feeling out of range") << message(feeling, feelingValue, qint64(3)) << QStringLiteral("the feeling value 3 is out of range");
        QTest::newRow("feeling as text") << message(feeling, feelingValue, QStringLiteral("1")) << QStringLiteral("a feeling value that is no integer");
        QTest::newRow("feeling as real") << message(feeling, feelingValue, 1.0) << QStringLiteral("a feeling value that is no integer");
        QTest::newRow("feeling as flag") << message(feeling, feelingValue, true) << QStringLiteral("a feeling value that is no integer");
        QTest::newRow("feeling missing") << message(feeling, feelingValue, QVariant()) << QStringLiteral("a feeling value that is no integer");
        QTest::newRow("picture that is text") << message(camera, captured, QStringLiteral("abc")) << QStringLiteral("captured data that is no data");
        const QByteArray broken("\xff\xd8\xff not really a picture");
        QTest::newRow("picture that is no image") << message(camera, captured, broken)
                                                  << QStringLiteral("captured data of %1 bytes is no image").arg(broken.size());
        QByteArray huge = collectortest::pictureData();
        huge.resize(MenuBarMessage::maximumCapturedDataSize + 1);
        QTest::newRow("picture too large") << message(camera, captured, huge)
                                           << QStringLiteral("captured data of %1 bytes is too large").arg(huge.size());
        QTest::newRow("unknown message") << message(feeling, QStringLiteral("DeleteDiary"), qint64(1)) << QStringLiteral("no known message");
        QTest::newRow("no message") << QVariantMap{{MenuBarMessage::elementIdKey, feeling}} << QStringLiteral("no known message");
        QTest::newRow("unknown kind") << message(QStringLiteral("Nope"), feelingValue, qint64(1)) << QStringLiteral("no known element kind");
        QTest::newRow("kind that is no text") << QVariantMap{{MenuBarMessage::elementIdKey, 7}, {MenuBarMessage::messageKey, feelingValue}}
                                              << QStringLiteral("no known element kind");
        QVariantMap extra = message(feeling, feelingValue, qint64(1));
        extra.insert(QStringLiteral("Path"), QStringLiteral("/etc/passwd"));
        QTest::newRow("unknown key") << extra << QStringLiteral("unknown key 'Path'");
    }
    void menuBarMessagesOfOurAgent()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, refusal);
        setLayout({entry(QStringLiteral("Feeling")), entry(QStringLiteral("CameraImage"))});
        makeManager();
        if (!refusal.isEmpty())
            expectWarning(QStringLiteral("ignored a menu-bar message: ") + refusal);
        m_manager->menuBarMessageNotification(notificationFrom(m_agent->pid(), userInfo));
        const QString id = userInfo.value(MenuBarMessage::elementIdKey).toString();
        RecordingCollector* target = recording(id);
        const qsizetype received = target ? target->messages.size() : 0;
        QCOMPARE(received, refusal.isEmpty() ? 1 : 0);
        if (received) {
            QCOMPARE(target->messages.first().first, userInfo.value(MenuBarMessage::messageKey).toString());
            QCOMPARE(target->messages.first().second, userInfo.value(MenuBarMessage::objectKey));
        }
    }

    void messagesOfOtherProcessesAreIgnored()
    {
        setLayout({entry(QStringLiteral("Feeling"))});
        makeManager();
        const QVariantMap userInfo = MenuBarMessage(QStringLiteral("Feeling"), MenuBarMessage::feelingValueMessage, qint64(1)).userInfo();
        const Peer other(QStringLiteral(MENUBAR_OTHER_PEER));
        for (const std::optional<qint64> pid : {std::optional<qint64>(QCoreApplication::applicationPid()), std::optional<qint64>(other.pid()),
                 std::optional<qint64>(), std::optional<qint64>(999999999)}) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignored a menu-bar message of .*: not our agent$")));
            m_manager->menuBarMessageNotification(notificationFrom(pid, userInfo));
        }
        QVERIFY(recording(QStringLiteral("Feeling"))->messages.isEmpty());
    }

    // Over the bus: the agent's message arrives, another program's and our own do not.
    void messagesTravelFromTheAgentOnly()
    {
        setLayout({entry(QStringLiteral("Feeling")), entry(QStringLiteral("CameraImage"))});
        makeManager();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignored a menu-bar message of .*: not our agent$")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignored a menu-bar message of .*: not our agent$")));
        {
            const Peer other(QStringLiteral(MENUBAR_OTHER_PEER),
                {QStringLiteral("Feeling"), MenuBarMessage::feelingValueMessage, QStringLiteral("int:-1")});
            sys::DistributedNotificationCenter::defaultCenter().post(MenuBarMessage::notificationName, QString(),
                MenuBarMessage(QStringLiteral("Feeling"), MenuBarMessage::feelingValueMessage, qint64(0)).userInfo());
            sys::DistributedNotificationCenter::defaultCenter().flush();
            const Peer agent(QStringLiteral(MENUBAR_AGENT_PEER), {QStringLiteral("CameraImage"), MenuBarMessage::capturedDataMessage, QStringLiteral("png")});
            QTRY_COMPARE_WITH_TIMEOUT(recording(QStringLiteral("CameraImage"))->messages.size(), 1, 10000);
            const Peer agentFeeling(QStringLiteral(MENUBAR_AGENT_PEER), {QStringLiteral("Feeling"), MenuBarMessage::feelingValueMessage, QStringLiteral("int:2")});
            QTRY_COMPARE_WITH_TIMEOUT(recording(QStringLiteral("Feeling"))->messages.size(), 1, 10000);
        }
        QCOMPARE(recording(QStringLiteral("Feeling"))->messages.first().second, QVariant(qint64(2)));
        QVERIFY(!QImage::fromData(recording(QStringLiteral("CameraImage"))->messages.first().second.toByteArray()).isNull());
    }

    void messagesReachOnlyTheCollectorsOfTheirKind()
    {
        setLayout({entry(QStringLiteral("Feeling")), entry(QStringLiteral("Weather")), entry(QStringLiteral("News"))});
        makeManager();
        const auto send = [this](const QString& id) {
            m_manager->menuBarMessageNotification(
                notificationFrom(m_agent->pid(), MenuBarMessage(id, MenuBarMessage::feelingValueMessage, qint64(1)).userInfo()));
        };
        // A kind outside the layout has nobody to take it.
        send(QStringLiteral("ComputerUsage"));
        expectWarning(QStringLiteral("not implemented"));
        send(QStringLiteral("Weather"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("exception handling message 'FeelingValue' for element 'News': cannot handle")));
        send(QStringLiteral("News"));
        // Delivered whether or not the manager is started.
        send(QStringLiteral("Feeling"));
        QCOMPARE(recording(QStringLiteral("Feeling"))->messages.size(), 1);
        QVERIFY(!m_manager->isStarted());
    }
};

LORVENDALE_TEST_MAIN(CollectorFrameworkTest)
#include "tst_collectorframework.moc"
