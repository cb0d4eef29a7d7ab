#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sources/AddressBook.h"
#include "platform/sources/SourceSettings.h"
#include "platform/sources/VCard.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

class AddressBookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardsAreRead()
    {
        const QString text = QStringLiteral(
            "BEGIN:VCARD\r\n"
            "VERSION:3.0\r\n"
            "UID:anna-1\r\n"
            "N:M\\u00fcller;Anna;;Dr.;\r\n"
            "FN:Dr. Anna M\\u00fcller\r\n"
            "item1.EMAIL;TYPE=INTERNET,pref:anna@example.org\r\n"
            "EMAIL;TYPE=work:anna.mueller@\r\n"
            " example.com\r\n"
            "ADR;TYPE=home:;;Hauptstra\\u00dfe 1\\, Hinterhaus;;;;Germany\r\n"
            "ADR;TYPE=work;LABEL=\"a:b\":;;Domplatz 2;K\\u00f6ln;NRW;50667;Germany\r\n"
            "NOTE:one\\ntwo\\; three\r\n"
            "END:VCARD\r\n");
        // The \\uXXXX above stand for the letters themselves.
        QString unescaped = text;
        unescaped.replace(QStringLiteral("\\u00fc"), QStringLiteral("ü")).replace(QStringLiteral("\\u00df"), QStringLiteral("ß")).replace(QStringLiteral("\\u00f6"), QStringLiteral("ö"));
        const QList<sources::VCard> cards = sources::VCardReader::read(unescaped);
        QCOMPARE(cards.size(), 1);
        const sources::VCard& anna = cards.first();
        QCOMPARE(anna.uid, QStringLiteral("anna-1"));
        QCOMPARE(anna.lastName, QStringLiteral("Müller"));
        QCOMPARE(anna.firstName, QStringLiteral("Anna"));
        QCOMPARE(anna.formattedName, QStringLiteral("Dr. Anna Müller"));
        QCOMPARE(anna.emails, (QStringList{QStringLiteral("anna@example.org"), QStringLiteral("anna.mueller@example.com")}));
        QCOMPARE(anna.addresses.size(), 2);
        QCOMPARE(anna.addresses.at(0).value(QStringLiteral("Street")).toString(), QStringLiteral("Hauptstraße 1, Hinterhaus"));
        QVERIFY(!anna.addresses.at(0).contains(QStringLiteral("City")));
        QCOMPARE(anna.addresses.at(1).value(QStringLiteral("City")).toString(), QStringLiteral("Köln"));
        QCOMPARE(anna.addresses.at(1).value(QStringLiteral("ZIP")).toString(), QStringLiteral("50667"));
    }

    void brokenAndVersionFourCards()
    {
        const QList<sources::VCard> cards = sources::VCardReader::read(QStringLiteral(
            "garbage before\n"
            "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:4\nKIND:org\nN:;;;;\nORG:Example Inc.;Sales\nEMAIL:info@example.com\nEND:VCARD\n"
            "BEGIN:VCARD\nVERSION:4.0\nUID:lost\nN:Lost;Card\n"
            "BEGIN:VCARD\nVERSION:3.0\nN:Last;\nEND:VCARD\n"
            "BEGIN:VCARD\nN:Never;Closed\n"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0).organization, QStringLiteral("Example Inc."));
        QVERIFY(cards.at(0).firstName.isEmpty() && cards.at(0).lastName.isEmpty());
        QCOMPARE(cards.at(1).lastName, QStringLiteral("Last"));
        QCOMPARE(cards.at(1).firstName, QString());
    }

    // A file far beyond any address book is refused with its reason, without being read; the
    // other files are read.
    void aFileTooLargeForAnAddressBookIsRefused()
    {
        QTemporaryDir folder;
        QVERIFY(testsupport::writeFile(folder.filePath(QStringLiteral("people.vcf")), "BEGIN:VCARD\nUID:p\nN:Person;Pat\nEND:VCARD\n"));
        QFile huge(folder.filePath(QStringLiteral("huge.vcf")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(sources::VCardReader::maximumFileSize + 1));
        huge.close();
        QString problem;
        QVERIFY(sources::VCardReader::readFile(huge.fileName(), &problem).isEmpty());
        QVERIFY2(problem.contains(QStringLiteral("is larger than")), qPrintable(problem));

        sources::AddressBook book(folder.path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("address book: .*huge\\.vcf is larger than")));
        QCOMPARE(book.people().size(), 1);
    }

    void bookOrderOwnCardAndChanges()
    {
        QTemporaryDir folder;
        QVERIFY(testsupport::writeFile(folder.filePath(QStringLiteral("b/zed.vcf")), "BEGIN:VCARD\nUID:z\nN:Zed;Zoe\nEND:VCARD\n"));
        QVERIFY(testsupport::writeFile(folder.filePath(QStringLiteral("a.vcf")),
            "BEGIN:VCARD\nUID:me\nN:Self;My\nEMAIL:me@example.net\nEND:VCARD\nBEGIN:VCARD\nUID:x\nN:Ex;Xavier\nEND:VCARD\n"));
        QVERIFY(testsupport::writeFile(folder.filePath(QStringLiteral("notes.txt")), "BEGIN:VCARD\nUID:no\nEND:VCARD\n"));

        sources::AddressBook book(folder.path());
        book.setLatency(100ms);
        QStringList uids;
        for (const sources::VCard& card : book.people())
            uids << card.uid;
        QCOMPARE(uids, (QStringList{QStringLiteral("me"), QStringLiteral("x"), QStringLiteral("z")}));
        QVERIFY(!book.me());
        book.setOwnCardUID(QStringLiteral("me"));
        QCOMPARE(book.me().value_or(sources::VCard()).emails, QStringList{QStringLiteral("me@example.net")});

        int notices = 0;
        const QObject observer;
        foundation::NotificationCenter::defaultCenter().addObserver(&observer, sources::AddressBook::databaseChangedExternallyNotification, &book,
            [&](const foundation::Notification&) { ++notices; });
        QVERIFY(testsupport::writeFile(folder.filePath(QStringLiteral("a.vcf")),
            "BEGIN:VCARD\nUID:me\nN:Self;My\nEMAIL:me@example.net\nEMAIL:second@example.net\nEND:VCARD\n"));
        QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 10000);
        QCOMPARE(book.me().value_or(sources::VCard()).emails, (QStringList{QStringLiteral("me@example.net"), QStringLiteral("second@example.net")}));
        QCOMPARE(book.people().size(), 2);
    }

    void ownCardFromTheSettings()
    {
        sources::SourceSettings::defaults().setValue(sources::SourceSettings::ownCardKey, QStringLiteral("  card-7 "));
        QCOMPARE(sources::SourceSettings::ownCardUID(), QStringLiteral("card-7"));
        QCOMPARE(sources::SourceSettings::addressBookFolder(), testsupport::homePath() + QStringLiteral("/.local/share/contacts"));
    }

    void folderThatDoesNotExistIsAnEmptyBook()
    {
        sources::AddressBook book(QStringLiteral("/nonexistent/contacts"));
        book.setOwnCardUID(QStringLiteral("me"));
        QVERIFY(book.people().isEmpty());
        QVERIFY(!book.me());
    }
};

LORVENDALE_TEST_CORE_MAIN(AddressBookTest)
#include "tst_addressbook.moc"
