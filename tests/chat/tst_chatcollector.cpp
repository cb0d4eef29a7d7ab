#include "support/TestEnvironment.h"

#include "collectors/CollectorTestSupport.h"
#include "model/DiaryFixture.h"

#include "MacOS/collectors/addressbook/PersonsBlacklistItem.h"
#include "MacOS/collectors/chat/DaemonChatCollector.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/sources/PidginChatApplication.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

QDateTime diary(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second), Qt::UTC);
}

// A chat program of the first kind that tells what the test sets.
class ScriptedTextChats : public sources::TextChatApplication {
public:
    bool running = true;
    QList<sources::TextChat> chats;
    bool isRunning() const override { return running; }
    QList<sources::TextChat> textChats() override { return chats; }
};

// Pidgin as a program of the test, on the test's own bus.
class FakePidgin {
public:
    bool start()
    {
        m_process.start(QStringLiteral(FAKE_PIDGIN), {});
        return m_process.waitForStarted() && awaitLine(QByteArrayLiteral("ready"));
    }
    ~FakePidgin()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }
    bool command(const QStringList& fields)
    {
        m_process.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
        return awaitLine(QByteArrayLiteral("ok"));
    }
    void end()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }

private:
    bool awaitLine(const QByteArray& line)
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        return m_process.readLine().trimmed() == line;
    }
    QProcess m_process;
};

} // namespace

class ChatCollectorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    QDateTime m_now = diary(12, 12);
    ScriptedTextChats* m_textChats = nullptr;
    int m_transactions = 0;

    ElementConfigurationNode* personsNode() const { return ElementInfo::elementInfoForElementId(QStringLiteral("Persons"))->configuration(); }

    DaemonChatCollector* collector() const
    {
        return collectortest::collectorOf<DaemonChatCollector>(*m_manager);
    }

    static void setLayout(const QStringList& ids)
    {
        QVariantList entries;
        for (const QString& id : ids)
            entries << QVariantMap{{ElementInfo::elementIdKey, id}};
        ElementInfo::elementsConfiguration()->setValue(entries, ElementInfo::defaultElementsKey);
    }

    // Starts the collector; with scripted programs unless Pidgin is to be asked.
    void startCollecting(bool withPidgin = false)
    {
        m_manager = collectortest::managerFor(m_fixture->diary());
        DaemonChatCollector* chat = collector();
        chat->setClock(DiaryClock([this] { return m_now; }));
        if (!withPidgin) {
            auto textChats = std::make_unique<ScriptedTextChats>();
            m_textChats = textChats.get();
            chat->setChatApplications(std::move(textChats), nullptr);
        }
        m_manager->start();
        QVERIFY(chat->isStarted());
    }

    // One poll of Pidgin, once its answer to the last one is there.
    void pollPidgin()
    {
        auto* pidgin = static_cast<sources::PidginChatApplication*>(collector()->adiumApplication());
        QSignalSpy answered(pidgin, &sources::PidginChatApplication::refreshed);
        // An answer to a question asked before the test changed Pidgin is not the one.
        if (pidgin->isAsking())
            QVERIFY(answered.wait(10000));
        pidgin->refresh();
        QVERIFY(answered.wait(10000));
        collector()->tick();
        QVERIFY(!m_fixture->context().hasChanges());
    }

    // "partner started-updated" of the day's chats, sorted.
    QStringList chatsOn(int day) const
    {
        QStringList chats;
        Day* found = m_fixture->diary()->dayWithDate(diary(day, 0), false);
        if (!found)
            return chats;
        for (const ChatElementItem* chat : found->chatElement()->items()) {
            chats << QStringLiteral("%1 %2-%3").arg(chat->partner(), chat->startedDate().toString(QStringLiteral("dd.HH:mm:ss")),
                chat->updatedDate().toString(QStringLiteral("dd.HH:mm:ss")));
        }
        chats.sort();
        return chats;
    }

    QStringList personsOn(int day) const
    {
        Day* found = m_fixture->diary()->dayWithDate(diary(day, 0), false);
        QStringList names = found ? found->personsElement()->recordNames() : QStringList();
        names.sort();
        return names;
    }

    static sources::TextChat textChat(const QString& id, const QString& name, const QDateTime& started, const QDateTime& updated)
    {
        return {id, started, updated, {{name, name.toLower().remove(QLatin1Char(' ')) + QStringLiteral("@example.org")}}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry::shared().registerClass<DaemonChatCollector>();
        // Counts the transactions the collector opens.
        static ChatCollectorTest* self = this;
        static QtMessageHandler testHandler = nullptr;
        testHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.contains(QLatin1String("DaemonChatCollector")) && message.contains(QLatin1String("begin updating")))
                ++self->m_transactions;
            testHandler(type, context, message);
        });
    }

    void init()
    {
        m_now = diary(12, 12);
        m_transactions = 0;
        setLayout({QStringLiteral("Chat"), QStringLiteral("Persons")});
        personsNode()->setValue(QVariant(), DaemonChatCollector::registerChatContactsKey);
        PersonsBlacklistItem::blacklist({PersonsBlacklistItem(QStringLiteral(" blocked PERSON "), true)}, *personsNode());
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_fixture.reset();
    }

    // A Pidgin conversation that goes on past midnight has an item on each day, both with the
    // moment it was opened; its partner joins each day's persons once. The conversation keeps
    // its identity when the collector starts again, and is a new one when opened again.
    void aPidginChatAcrossMidnight()
    {
        FakePidgin pidgin;
        QVERIFY(pidgin.start());
        QVERIFY(pidgin.command({QStringLiteral("open"), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("anna@jabber.example"),
            QStringLiteral("anna@jabber.example"), QStringLiteral("Anna Berg")}));
        QVERIFY(pidgin.command({QStringLiteral("open"), QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("kim@jabber.example"), QStringLiteral("Kim")}));
        m_now = diary(12, 23, 59);
        startCollecting(true);
        pollPidgin();
        QCOMPARE(chatsOn(12), (QStringList{QStringLiteral("Anna Berg 12.23:59:00-12.23:59:00"), QStringLiteral("Kim 12.23:59:00-12.23:59:00")}));
        m_now = diary(12, 23, 59, 59);
        pollPidgin();
        QCOMPARE(chatsOn(12), (QStringList{QStringLiteral("Anna Berg 12.23:59:00-12.23:59:00"), QStringLiteral("Kim 12.23:59:00-12.23:59:00")}));
        m_now = diary(13, 0, 1, 30);
        pollPidgin();
        QCOMPARE(chatsOn(13), (QStringList{QStringLiteral("Anna Berg 12.23:59:00-13.00:01:00"), QStringLiteral("Kim 12.23:59:00-13.00:01:00")}));
        QCOMPARE(chatsOn(12).size(), 2);
        QCOMPARE(personsOn(12), (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Kim")}));
        QCOMPARE(personsOn(13), (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Kim")}));
        QCOMPARE(ContextAdditions::fetchObjectsOf<Person>(m_fixture->context(), {}).size(), 2);
        const QList<ChatElementItem*> annasChats = ContextAdditions::fetchObjectsOf<ChatElementItem>(m_fixture->context(),
            store::Predicate::withFormat(QStringLiteral("partner=%@"), QStringLiteral("Anna Berg")));
        QCOMPARE(annasChats.first()->ID(), annasChats.last()->ID());
        QVERIFY(annasChats.first()->ID().startsWith(QLatin1String("anna@jabber.example")));
        QCOMPARE(annasChats.first()->persons().size(), 1);

        // The collector starts again while the conversation goes on: the same chat.
        collectortest::endManager(m_manager);
        m_now = diary(13, 0, 5);
        startCollecting(true);
        pollPidgin();
        QCOMPARE(chatsOn(13), (QStringList{QStringLiteral("Anna Berg 12.23:59:00-13.00:05:00"), QStringLiteral("Kim 12.23:59:00-13.00:05:00")}));

        // Closed and opened again: another chat.
        QVERIFY(pidgin.command({QStringLiteral("close"), QStringLiteral("8")}));
        QVERIFY(pidgin.command({QStringLiteral("open"), QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("kim@jabber.example"), QStringLiteral("Kim")}));
        m_now = diary(13, 0, 10);
        pollPidgin();
        QCOMPARE(chatsOn(13), (QStringList{QStringLiteral("Anna Berg 12.23:59:00-13.00:10:00"), QStringLiteral("Kim 12.23:59:00-13.00:05:00"),
                                  QStringLiteral("Kim 13.00:10:00-13.00:10:00")}));
        QCOMPARE(personsOn(13), (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Kim")}));

        // Pidgin ends: once the collector knows, nothing more is asked into the diary. (Until
        // then its own timer may still store what the last answer told.)
        pidgin.end();
        auto* pidginApplication = static_cast<sources::PidginChatApplication*>(collector()->adiumApplication());
        QTRY_VERIFY_WITH_TIMEOUT((pidginApplication->refresh(), !pidginApplication->isRunning()), 30000);
        const int before = m_transactions;
        pollPidgin();
        QVERIFY(!pidginApplication->isRunning());
        QCOMPARE(m_transactions, before);
    }

    // A chat program of the first kind: the first participant is the partner; a chat without
    // one is left out; an update that is not later changes nothing; dates before 2009 are
    // refused.
    void textChatsOfTheFirstKind()
    {
        startCollecting();
        m_textChats->chats = {textChat(QStringLiteral("a"), QStringLiteral("Ola Nordmann"), diary(12, 9), diary(12, 9, 30)),
            {QStringLiteral("empty"), diary(12, 9), diary(12, 9, 30), {}}};
        collector()->tick();
        QCOMPARE(chatsOn(12), QStringList{QStringLiteral("Ola Nordmann 12.09:00:00-12.09:30:00")});
        ChatElementItem* item = ContextAdditions::fetchObjectsOf<ChatElementItem>(m_fixture->context(), {}).first();
        QCOMPARE(item->partnerID(), QStringLiteral("olanordmann@example.org"));
        m_textChats->chats = {textChat(QStringLiteral("a"), QStringLiteral("Ola Nordmann"), diary(12, 9), diary(12, 9, 10))};
        collector()->tick();
        QCOMPARE(chatsOn(12), QStringList{QStringLiteral("Ola Nordmann 12.09:00:00-12.09:30:00")});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the date .* is before .* -> that is not possible!!")));
        m_textChats->chats = {textChat(QStringLiteral("old"), QStringLiteral("Old Friend"), QDateTime(QDate(2008, 5, 1), QTime(9, 0), Qt::UTC), {})};
        collector()->tick();
        QCOMPARE(ContextAdditions::fetchObjectsOf<ChatElementItem>(m_fixture->context(), {}).size(), 1);

        // No chat anywhere: no transaction.
        m_textChats->chats.clear();
        const int before = m_transactions;
        collector()->tick();
        m_textChats->running = false;
        collector()->tick();
        QCOMPARE(m_transactions, before);
    }

    void partnersJoinThePersonsAsTheSettingsSay_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QVariant>("registerChatContacts");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QStringList>("persons");
        const QStringList both{QStringLiteral("Chat"), QStringLiteral("Persons")};
        QTest::newRow("unset: added") << both << QVariant() << QStringLiteral("Ola Nordmann") << QStringList{QStringLiteral("Ola Nordmann")};
        QTest::newRow("set to no") << both << QVariant(false) << QStringLiteral("Ola Nordmann") << QStringList();
        QTest::newRow("no persons on the page") << QStringList{QStringLiteral("Chat")} << QVariant() << QStringLiteral("Ola Nordmann") << QStringList();
        QTest::newRow("black-listed") << both << QVariant() << QStringLiteral("Blocked Person") << QStringList();
    }
    void partnersJoinThePersonsAsTheSettingsSay()
    {
        QFETCH(QStringList, layout);
        QFETCH(QVariant, registerChatContacts);
        QFETCH(QString, partner);
        QFETCH(QStringList, persons);
        setLayout(layout);
        personsNode()->setValue(registerChatContacts, DaemonChatCollector::registerChatContactsKey);
        startCollecting();
        m_textChats->chats = {textChat(QStringLiteral("a"), partner, diary(12, 9), diary(12, 9, 30))};
        collector()->tick();
        QCOMPARE(chatsOn(12).size(), 1);
        QCOMPARE(personsOn(12), persons);
        QCOMPARE(ContextAdditions::fetchObjectsOf<ChatElementItem>(m_fixture->context(), {}).first()->persons().size(), persons.size());
    }

    // A partner who is on the day already is linked, not added again.
    void aPersonOnTheDayIsLinkedNotAddedAgain()
    {
        Day* day = m_fixture->diary()->dayWithDate(diary(12, 0));
        day->personsElement()->addRecordNamed(QStringLiteral("Ola Nordmann"), 0);
        QVERIFY(m_fixture->save());
        startCollecting();
        m_textChats->chats = {textChat(QStringLiteral("a"), QStringLiteral("Ola Nordmann"), diary(12, 9), diary(12, 9, 30)),
            textChat(QStringLiteral("b"), QStringLiteral("Ola Nordmann"), diary(12, 10), diary(12, 10, 30))};
        collector()->tick();
        QCOMPARE(personsOn(12), QStringList{QStringLiteral("Ola Nordmann")});
        const QList<PersonsElementItem*> items = day->personsElement()->items();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->chats().size(), 2);
        QCOMPARE(items.first()->index(), std::optional<qint64>(0));
    }
};

LORVENDALE_TEST_MAIN(ChatCollectorTest)
#include "tst_chatcollector.moc"
