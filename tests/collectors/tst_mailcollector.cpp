#include "support/TestEnvironment.h"

#include "CollectorTestSupport.h"
#include "MailFixtures.h"

#include "model/DiaryFixture.h"

#include "MacOS/collectors/addressbook/PersonsBlacklistItem.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/mail/MailCollector.h"
#include "MacOS/collectors/mail/MailParser.h"
#include "MacOS/collectors/query/MailQuery.h"

#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/MailConfigurationNode.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sources/MailMessageFile.h"
#include "platform/sources/MetadataAttributes.h"
#include "platform/sources/SourceSettings.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

namespace Attribute = sources::MetadataAttribute;

const QString ownAddress = QStringLiteral("me@example.net");

QDateTime noon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC);
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator entries(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        const QString target = to + source.mid(from.size());
        const bool copied = entries.fileInfo().isDir() ? QDir().mkpath(target) : QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target);
        if (!copied)
            qFatal("cannot copy %s", qPrintable(source));
    }
}

// A mail item as the mail query hands it over.
struct Mail {
    Mail() = default;
    Mail(QString messageId, QStringList senderNames, QStringList senderAddresses, QStringList recipientNames, QStringList recipientAddresses)
        : id(std::move(messageId))
        , fromNames(std::move(senderNames))
        , fromAddresses(std::move(senderAddresses))
        , toNames(std::move(recipientNames))
        , toAddresses(std::move(recipientAddresses))
    {
    }

    QString id;
    QStringList fromNames;
    QStringList fromAddresses;
    QStringList toNames;
    QStringList toAddresses;
    QDateTime written = noon(2024, 3, 12);
    std::optional<bool> spam;
    QString subject = QStringLiteral("Subject");
};

ElementConfigurationNode* nodeOf(const QString& id)
{
    return ElementInfo::elementInfoForElementId(id)->configuration();
}

MailConfigurationNode* mailNode()
{
    return qobject_cast<MailConfigurationNode*>(nodeOf(QStringLiteral("Mail")));
}

QVariantList layout(const QStringList& ids)
{
    QVariantList entries;
    for (const QString& id : ids)
        entries << QVariantMap{{ElementInfo::elementIdKey, id}};
    return entries;
}

void setLayout(const QStringList& ids)
{
    ElementInfo::elementsConfiguration()->setValue(layout(ids), ElementInfo::defaultElementsKey);
}

} // namespace

Q_DECLARE_METATYPE(Mail)

class MailCollectorTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folders;
    QString m_mailFolder;
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;

    MailCollector* collector() const
    {
        return collectortest::collectorOf<MailCollector>(*m_manager);
    }

    void startCollecting()
    {
        m_manager = collectortest::managerFor(m_fixture->diary());
        m_manager->start();
        QVERIFY(collector() && collector()->isStarted());
    }

    // The message file of a mail item, written where no query looks.
    QString messageFile(const Mail& mail) const
    {
        const QString path = m_folders.filePath(QStringLiteral("files/%1.eml").arg(QString(mail.id).remove(QLatin1Char('@'))));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(QStringLiteral("From: %1\nTo: %2\nSubject: %3\nMessage-ID: %4\n\nText of %4.\n")
                       .arg(mail.fromAddresses.join(QStringLiteral(", ")), mail.toAddresses.join(QStringLiteral(", ")), mail.subject, mail.id)
                       .toUtf8());
        return path;
    }

    QVariantMap item(const Mail& mail) const
    {
        QVariantMap values{{Attribute::path, messageFile(mail)}, {Attribute::contentCreationDate, mail.written},
            {Attribute::subject, mail.subject}, {Attribute::authors, mail.fromNames}, {Attribute::authorEmailAddresses, mail.fromAddresses},
            {Attribute::recipients, mail.toNames}, {Attribute::recipientEmailAddresses, mail.toAddresses}, {MailQuery::messageIdKey, mail.id}};
        if (mail.spam)
            values.insert(MailQuery::spamKey, *mail.spam);
        return values;
    }

    // Hands the items to the collector as its query would and waits until they are stored.
    void deliver(const QList<Mail>& mails)
    {
        QVariantList items;
        for (const Mail& mail : mails)
            items << item(mail);
        collector()->queryFoundItems(*collector()->query(), items, QDateTime::currentDateTimeUtc().addSecs(-60));
        QTRY_COMPARE(collector()->queuedItemCount(), 0);
        QVERIFY(!m_fixture->context().hasChanges());
    }

    QList<MailElementItem*> mailItems() const
    {
        return ContextAdditions::fetchObjectsOf<MailElementItem>(m_fixture->context(), {});
    }

    QStringList subjectsOn(const QDateTime& date) const
    {
        Day* day = m_fixture->diary()->dayWithDate(date, false);
        QStringList subjects;
        if (day) {
            for (const MailElementItem* mail : day->mailElement()->items())
                subjects << mail->subject();
        }
        subjects.sort();
        return subjects;
    }

    QStringList personsOn(const QDateTime& date) const
    {
        Day* day = m_fixture->diary()->dayWithDate(date, false);
        QStringList names = day ? day->personsElement()->recordNames() : QStringList();
        names.sort();
        return names;
    }

    QStringList personNames() const
    {
        QStringList names;
        for (const Person* person : ContextAdditions::fetchObjectsOf<Person>(m_fixture->context(), {}))
            names << person->name();
        names.sort();
        return names;
    }

    MailElementItem* mailWithSubject(const QString& subject) const
    {
        for (MailElementItem* mail : mailItems()) {
            if (mail->subject() == subject)
                return mail;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry::shared().registerClass<MailCollector>();
        QVERIFY(ElementInfo::elementInfoForElementId(QStringLiteral("Mail"))->daemonCollectorClass());
        QVERIFY(mailNode());

        // The user's own card in the address book.
        const QString book = sources::SourceSettings::addressBookFolder();
        QVERIFY(QDir().mkpath(book));
        QFile card(book + QStringLiteral("/me.vcf"));
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.write("BEGIN:VCARD\nVERSION:3.0\nUID:me-uid\nFN:Me Myself\nN:Myself;Me;;;\nEMAIL;TYPE=home:me@example.net\nEND:VCARD\n");
        card.close();
        // People the user writes with, and a firm.
        QFile people(book + QStringLiteral("/people.vcf"));
        QVERIFY(people.open(QIODevice::WriteOnly));
        people.write("BEGIN:VCARD\nVERSION:3.0\nUID:kim\nFN:Kim Lee\nN:Lee;Kim;;;\nEMAIL:Kim.Lee@Example.org\nEND:VCARD\n"
                     "BEGIN:VCARD\nVERSION:3.0\nUID:acme\nFN:ACME\nORG:ACME\nEMAIL:info@acme.example\nEND:VCARD\n");
        people.close();
        sources::SourceSettings::defaults().setValue(sources::SourceSettings::ownCardKey, QStringLiteral("me-uid"));
        m_mailFolder = m_folders.filePath(QStringLiteral("Maildir"));
    }

    void init()
    {
        QDir(m_mailFolder).removeRecursively();
        QVERIFY(QDir().mkpath(m_mailFolder));
        sources::SourceSettings::defaults().setValue(sources::SourceSettings::mailFoldersKey, QStringList{m_mailFolder});
        mailNode()->setUseCustomAddresses(false);
        mailNode()->setCustomAddresses({});
        mailNode()->setValue(QDateTime::currentDateTimeUtc().addSecs(-3600), QueryCollector::reachedDateKey);
        ElementConfigurationNode* persons = nodeOf(QStringLiteral("Persons"));
        persons->setValue(QVariant(), MailCollector::registerEmailContactsKey);
        PersonsBlacklistItem::blacklist({PersonsBlacklistItem(QStringLiteral("  spam BOT "), true), PersonsBlacklistItem(QStringLiteral("Anna Berg"), false)},
            *persons);
        setLayout({QStringLiteral("Text"), QStringLiteral("Mail"), QStringLiteral("Persons")});
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_fixture.reset();
    }

    // The whole road: message files in a Maildir folder fill the mail elements of their days.
    void aMaildirFolderFillsTheMailElementsOfTheirDays()
    {
        copyTree(mailfixtures::path(QStringLiteral("diary")), m_mailFolder);
        const QDateTime start = mailNode()->value(QueryCollector::reachedDateKey).toDateTime();
        startCollecting();
        QTRY_VERIFY_WITH_TIMEOUT(mailNode()->value(QueryCollector::reachedDateKey).toDateTime() > start, 20000);

        const QDateTime twelfth = noon(2024, 3, 12);
        const QDateTime thirteenth = noon(2024, 3, 13);
        // Once each: the copy of "Lunch" is the same message; the draft, the junk and the mail
        // of 2008 are not recorded.
        QCOMPARE(mailItems().size(), 4);
        QCOMPARE(subjectsOn(twelfth), (QStringList{QStringLiteral("List news"), QStringLiteral("Lunch"), QStringLiteral("Plans")}));
        QCOMPARE(subjectsOn(thirteenth), QStringList{QStringLiteral("Grüße")});
        QVERIFY(!m_fixture->diary()->dayWithDate(noon(2008, 12, 1), false));

        // The people the user wrote with, without the black-listed name; none from the list.
        QCOMPARE(personsOn(twelfth), (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("John Doe")}));
        QCOMPARE(personsOn(thirteenth), QStringList{QStringLiteral("Jörg Schäfer")});
        MailElementItem* plans = mailWithSubject(QStringLiteral("Plans"));
        QCOMPARE(plans->from(), QStringLiteral("Me Myself"));
        QCOMPARE(plans->to(), QStringLiteral("Doe, John, Spam Bot"));
        QCOMPARE(plans->persons().size(), 1);
        QCOMPARE(plans->persons().first()->index(), std::optional<qint64>(MailCollector::personItemIndex));
        QVERIFY(mailWithSubject(QStringLiteral("List news"))->persons().isEmpty());

        // The stored copy is the message in its frame, and its text is found in it.
        MailElementItem* greeting = mailWithSubject(QStringLiteral("Grüße"));
        const QByteArray stored = greeting->file()->readData();
        QCOMPARE(stored, *sources::MailMessageFile::readFramed(m_mailFolder + QStringLiteral("/cur/1710000008.M8P1.host:2,S")));
        const std::optional<QByteArray> message = MailParser::parseEmailDataFromSpotlightData(stored);
        QVERIFY(message);
        QCOMPARE(MailParser::parsePlainTextOfEmail(*message).value_or(QString()), QStringLiteral("Viele Grüße aus Köln.\n"));
        QCOMPARE(greeting->date(), DateAdditions::diaryDate(thirteenth));

        // The mail program moves "Lunch" (both copies) into the junk folder: the stored mail goes,
        // and Anna with it, who came with no other mail.
        for (const QString& name : {QStringLiteral("1710000001.M1P1.host:2,S"), QStringLiteral("1710000003.M3P1.host:2,RS")})
            QVERIFY(QFile::rename(m_mailFolder + QStringLiteral("/cur/") + name, m_mailFolder + QStringLiteral("/.Junk/cur/") + name));
        QTRY_VERIFY_WITH_TIMEOUT(!mailWithSubject(QStringLiteral("Lunch")), 20000);
        QTRY_COMPARE(personsOn(twelfth), QStringList{QStringLiteral("John Doe")});
        QVERIFY(!personNames().contains(QStringLiteral("Anna Berg")));

        // What was stored survives a reload.
        m_manager->stop();
        m_manager.reset();
        m_fixture->reopen();
        QCOMPARE(subjectsOn(twelfth), (QStringList{QStringLiteral("List news"), QStringLiteral("Plans")}));
    }

    void theSameMessageIsStoredOnce()
    {
        startCollecting();
        const Mail lunch{QStringLiteral("<lunch@example.com>"), {QStringLiteral("Anna")}, {QStringLiteral("anna@example.com")}, {}, {ownAddress}};
        Mail copy = lunch;
        copy.subject = QStringLiteral("Later copy");
        deliver({lunch, copy});
        deliver({lunch});
        QCOMPARE(mailItems().size(), 1);
        QCOMPARE(mailItems().first()->subject(), QStringLiteral("Later copy"));
        QCOMPARE(mailItems().first()->file()->item(), mailItems().first());
    }

    void junkAndOldMailIsNotRecorded()
    {
        startCollecting();
        Mail junk{QStringLiteral("<junk@example.com>"), {}, {QStringLiteral("x@example.com")}, {}, {ownAddress}};
        junk.spam = true;
        Mail old{QStringLiteral("<old@example.com>"), {}, {QStringLiteral("x@example.com")}, {}, {ownAddress}};
        old.written = QDateTime(QDate(2008, 12, 31), QTime(23, 0), Qt::UTC);
        Mail notJunk{QStringLiteral("<ham@example.com>"), {}, {QStringLiteral("x@example.com")}, {}, {ownAddress}};
        notJunk.spam = false;
        deliver({junk, old, notJunk});
        QCOMPARE(mailItems().size(), 1);
        QCOMPARE(mailItems().first()->internalID(), QStringLiteral("<ham@example.com>"));
        QVERIFY(!mailItems().first()->deletedByUser());
    }

    // Persons that a chat still refers to stay when the mail that brought them turns junk.
    void aMailThatTurnsJunkTakesItsLonePersonsAlong()
    {
        startCollecting();
        Mail anna{QStringLiteral("<a@example.com>"), {QStringLiteral("Anna Berg")}, {QStringLiteral("anna@example.com")}, {}, {ownAddress}};
        Mail bea{QStringLiteral("<b@example.com>"), {QStringLiteral("Bea Roth")}, {QStringLiteral("bea@example.com")}, {}, {ownAddress}};
        deliver({anna, bea});
        QCOMPARE(personsOn(anna.written), (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Bea Roth")}));
        Day* day = m_fixture->diary()->dayWithDate(anna.written);
        ChatElementItem* chat = ChatElementItem::insert(&m_fixture->context());
        chat->setElement(day->chatElement());
        for (PersonsElementItem* person : day->personsElement()->items()) {
            if (person->person()->name() == QLatin1String("Bea Roth"))
                chat->addPersonsObject(person);
        }
        QVERIFY(m_fixture->save());

        anna.spam = true;
        bea.spam = true;
        deliver({anna, bea});
        QVERIFY(mailItems().isEmpty());
        QCOMPARE(personsOn(anna.written), QStringList{QStringLiteral("Bea Roth")});
        QCOMPARE(personNames(), QStringList{QStringLiteral("Bea Roth")});
    }

    void personsOfAMail_data()
    {
        QTest::addColumn<Mail>("mail");
        QTest::addColumn<QStringList>("persons");
        const QString anna = QStringLiteral("anna@example.com");
        const QString john = QStringLiteral("john@example.com");
        const QString bot = QStringLiteral("bot@example.com");
        QTest::newRow("received: the sender") << Mail{QStringLiteral("<1@x>"), {QStringLiteral("Anna Berg")}, {anna}, {QStringLiteral("Me")}, {ownAddress}}
                                              << QStringList{QStringLiteral("Anna Berg")};
        QTest::newRow("sent: the recipients, the black-listed one left out")
            << Mail{QStringLiteral("<2@x>"), {QStringLiteral("Me")}, {ownAddress}, {QStringLiteral("Doe, John"), QStringLiteral("SPAM bot")}, {john, bot}}
            << QStringList{QStringLiteral("John Doe")};
        QTest::newRow("sent to oneself too") << Mail{QStringLiteral("<3@x>"), {QStringLiteral("Me")}, {ownAddress}, {QStringLiteral("Me"), QStringLiteral("John")}, {ownAddress, john}}
                                             << QStringList{QStringLiteral("John")};
        QTest::newRow("names that do not match the addresses: the addresses")
            << Mail{QStringLiteral("<4@x>"), {}, {anna}, {}, {ownAddress}} << QStringList{anna};
        QTest::newRow("a mailing list: nobody") << Mail{QStringLiteral("<5@x>"), {QStringLiteral("List")}, {QStringLiteral("list@x")}, {QStringLiteral("List")}, {QStringLiteral("list@x")}}
                                                << QStringList();
        QTest::newRow("the black list does not match a part") << Mail{QStringLiteral("<6@x>"), {QStringLiteral("Spam Bottle")}, {bot}, {}, {ownAddress}}
                                                              << QStringList{QStringLiteral("Spam Bottle")};
        QTest::newRow("a disabled entry matches nothing") << Mail{QStringLiteral("<7@x>"), {QStringLiteral("Anna Berg")}, {anna}, {}, {ownAddress}}
                                                          << QStringList{QStringLiteral("Anna Berg")};
        const QString kim = QStringLiteral("kim.lee@example.org");
        QTest::newRow("a bare address the address book knows: its person")
            << Mail{QStringLiteral("<8@x>"), {QStringLiteral("Me")}, {ownAddress}, {QStringLiteral("Anna Berg"), kim}, {anna, kim}}
            << QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Kim Lee")};
        QTest::newRow("a name in the message wins over the address book")
            << Mail{QStringLiteral("<9@x>"), {QStringLiteral("Kimmy")}, {kim}, {QStringLiteral("Me")}, {ownAddress}} << QStringList{QStringLiteral("Kimmy")};
        QTest::newRow("the card of a firm names no person")
            << Mail{QStringLiteral("<10@x>"), {QStringLiteral("info@acme.example")}, {QStringLiteral("info@acme.example")}, {QStringLiteral("Me")}, {ownAddress}}
            << QStringList{QStringLiteral("info@acme.example")};
    }
    void personsOfAMail()
    {
        QFETCH(Mail, mail);
        QFETCH(QStringList, persons);
        startCollecting();
        deliver({mail});
        QCOMPARE(personsOn(mail.written), persons);
        QCOMPARE(mailItems().first()->persons().size(), persons.size());
    }

    // A copy to an address of the address book, written bare in the message, is that person's,
    // in the mail's recipients and among the day's persons.
    void aCcAddressTheAddressBookKnowsIsItsPerson()
    {
        QVERIFY(QDir().mkpath(m_mailFolder + QStringLiteral("/cur")));
        QFile message(m_mailFolder + QStringLiteral("/new/1710000100.M1P1.host"));
        QVERIFY(QDir().mkpath(QFileInfo(message).path()));
        QVERIFY(message.open(QIODevice::WriteOnly));
        message.write("From: Me Myself <me@example.net>\nTo: Anna Berg <anna@example.com>\nCc: kim.lee@example.org, nobody@example.org\n"
                      "Subject: Copies\nMessage-ID: <copies@example.net>\nDate: Tue, 12 Mar 2024 12:00:00 +0000\n\nText.\n");
        message.close();
        startCollecting();
        QTRY_VERIFY_WITH_TIMEOUT(mailWithSubject(QStringLiteral("Copies")), 20000);
        QCOMPARE(mailWithSubject(QStringLiteral("Copies"))->to(), QStringLiteral("Anna Berg, Kim Lee, nobody@example.org"));
        QCOMPARE(personsOn(noon(2024, 3, 12)), (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Kim Lee"), QStringLiteral("nobody@example.org")}));
    }

    void ownAddressesComeFromTheSettingsWhenAsked()
    {
        startCollecting();
        QCOMPARE(collector()->ownAddresses(), QStringList{ownAddress});
        mailNode()->setCustomAddresses({QStringLiteral("me@work.example")});
        mailNode()->setUseCustomAddresses(true);
        QCOMPARE(collector()->ownAddresses(), QStringList{QStringLiteral("me@work.example")});
        deliver({Mail{QStringLiteral("<w1@x>"), {QStringLiteral("Boss")}, {QStringLiteral("boss@work.example")}, {}, {QStringLiteral("me@work.example")}},
            Mail{QStringLiteral("<h1@x>"), {QStringLiteral("Anna")}, {QStringLiteral("anna@example.com")}, {}, {ownAddress}}});
        QCOMPARE(personsOn(noon(2024, 3, 12)), QStringList{QStringLiteral("Boss")});

        // Without an own address nobody is added.
        mailNode()->setCustomAddresses({});
        QVERIFY(collector()->ownAddresses().isEmpty());
        deliver({Mail{QStringLiteral("<w2@x>"), {QStringLiteral("Colleague")}, {QStringLiteral("c@work.example")}, {}, {QStringLiteral("me@work.example")}}});
        QCOMPARE(personsOn(noon(2024, 3, 12)), QStringList{QStringLiteral("Boss")});

        mailNode()->setUseCustomAddresses(false);
        QCOMPARE(collector()->ownAddresses(), QStringList{ownAddress});
    }

    void personsFollowTheLayoutAndTheirSetting()
    {
        setLayout({QStringLiteral("Mail")});
        startCollecting();
        QVERIFY(!collector()->createsPersonItems());
        const Mail first{QStringLiteral("<p1@x>"), {QStringLiteral("Anna Berg")}, {QStringLiteral("anna@example.com")}, {}, {ownAddress}};
        deliver({first});
        QVERIFY(mailItems().first()->persons().isEmpty());

        setLayout({QStringLiteral("Mail"), QStringLiteral("Persons")});
        QVERIFY(collector()->createsPersonItems());
        ElementConfigurationNode* persons = nodeOf(QStringLiteral("Persons"));
        persons->setValue(false, MailCollector::registerEmailContactsKey);
        QVERIFY(!collector()->createsPersonItems());
        persons->setValue(true, MailCollector::registerEmailContactsKey);
        QVERIFY(collector()->createsPersonItems());

        // A new black list is read before the next person is added.
        PersonsBlacklistItem::blacklist({PersonsBlacklistItem(QStringLiteral("anna berg"), true)}, *persons);
        deliver({Mail{QStringLiteral("<p2@x>"), {QStringLiteral("Anna Berg")}, {QStringLiteral("anna@example.com")}, {}, {ownAddress}},
            Mail{QStringLiteral("<p3@x>"), {QStringLiteral("Kim Lee")}, {QStringLiteral("kim@example.com")}, {}, {ownAddress}}});
        QCOMPARE(personsOn(first.written), QStringList{QStringLiteral("Kim Lee")});
    }
};

LORVENDALE_TEST_MAIN(MailCollectorTest)
#include "tst_mailcollector.moc"
