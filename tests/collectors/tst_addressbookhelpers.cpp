#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "MacOS/collectors/addressbook/AddressBookHelpers.h"
#include "MacOS/collectors/addressbook/MailAddressBookHelper.h"
#include "MacOS/collectors/addressbook/PersonNamesToIgnore.h"
#include "MacOS/collectors/addressbook/PersonsAddressBookHelper.h"
#include "MacOS/collectors/addressbook/PersonsBlacklistItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sources/AddressBook.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

QByteArray card(const QByteArray& uid, const QByteArray& name, const QList<QByteArray>& emails = {}, const QList<QByteArray>& addresses = {})
{
    QByteArray text = "BEGIN:VCARD\nVERSION:3.0\nUID:" + uid + "\nN:" + name + "\n";
    for (const QByteArray& email : emails)
        text += "EMAIL;TYPE=INTERNET:" + email + "\n";
    for (const QByteArray& address : addresses)
        text += "ADR:" + address + "\n";
    return text + "END:VCARD\n";
}

// Counts the book's announcements that it read its folder again: once the test sees one, whoever
// follows the book has heard it too.
class BookReloads : public QObject {
public:
    explicit BookReloads(const sources::AddressBook* book)
    {
        foundation::NotificationCenter::defaultCenter().addObserver(
            this, sources::AddressBook::databaseChangedExternallyNotification, book, [this](const foundation::Notification&) { ++count; });
    }

    int count = 0;
};

} // namespace

Q_DECLARE_METATYPE(QList<PersonsBlacklistItem>)

class AddressBookHelpersTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    std::unique_ptr<sources::AddressBook> m_book;

    void writeOwnCard(const QList<QByteArray>& emails)
    {
        QVERIFY(testsupport::writeFile(m_folder.filePath(QStringLiteral("me.vcf")), card("me", "Self;My", emails)));
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_folder.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder.path()));
        m_book = std::make_unique<sources::AddressBook>(m_folder.path());
        m_book->setLatency(100ms);
        m_book->setOwnCardUID(QStringLiteral("me"));
    }

    void ownAddressesFollowTheCardWhileObserved()
    {
        writeOwnCard({"me@example.net", "me@work.example.com"});
        MailAddressBookHelper helper(m_book.get());
        QCOMPARE(helper.ownEmailAddresses(), (QStringList{QStringLiteral("me@example.net"), QStringLiteral("me@work.example.com")}));

        int changes = 0;
        auto observer = std::make_unique<QObject>();
        helper.addObserver(observer.get(), [&] { ++changes; });
        QCOMPARE(helper.observerCount(), 1);

        writeOwnCard({"me@example.net", "me@work.example.com", "third@example.org"});
        QTRY_COMPARE_WITH_TIMEOUT(changes, 1, 10000);
        QCOMPARE(helper.ownEmailAddresses().size(), 3);
        QCOMPARE(helper.ownEmailAddresses().last(), QStringLiteral("third@example.org"));

        // A change that leaves the list as it was tells nobody.
        QVERIFY(testsupport::writeFile(m_folder.filePath(QStringLiteral("other.vcf")), card("o", "Other;Person")));
        helper.bookChanged();
        QCOMPARE(changes, 1);

        // Without observers the book is not followed.
        observer.reset();
        QCOMPARE(helper.observerCount(), 0);
        const BookReloads reloads(m_book.get());
        writeOwnCard({"only@example.net"});
        QTRY_VERIFY_WITH_TIMEOUT(reloads.count > 0, 10000);
        QCOMPARE(helper.ownEmailAddresses().size(), 3);
        helper.updateOwnAddresses();
        QCOMPARE(helper.ownEmailAddresses(), QStringList{QStringLiteral("only@example.net")});
    }

    void observersAreCountedPerRegistration()
    {
        MailAddressBookHelper helper(m_book.get());
        const QObject first;
        const QObject second;
        helper.addObserver(&first, [] {});
        helper.addObserver(&first, [] {});
        helper.addObserver(&second, [] {});
        QCOMPARE(helper.observerCount(), 3);
        helper.removeObserver(&first);
        QCOMPARE(helper.observerCount(), 2);
        helper.removeObserver(&second);
        helper.removeObserver(&second);
        QCOMPARE(helper.observerCount(), 1);
    }

    void noOwnCardMeansNothing()
    {
        QVERIFY(testsupport::writeFile(m_folder.filePath(QStringLiteral("a.vcf")), card("a", "Alpha;Anna", {"a@example.org"})));
        m_book->setOwnCardUID(QStringLiteral("missing"));
        QVERIFY(MailAddressBookHelper(m_book.get()).ownEmailAddresses().isEmpty());
        QVERIFY(!AddressBookHelpers::myLastName(m_book.get()));
        QVERIFY(!AddressBookHelpers::locationFromAddressBook(m_book.get()));
        QVERIFY(!AddressBookHelpers::myLastName(nullptr));
        QVERIFY(MailAddressBookHelper(nullptr).ownEmailAddresses().isEmpty());
    }

    void lastNameAndCityOfTheOwnCard()
    {
        QVERIFY(testsupport::writeFile(m_folder.filePath(QStringLiteral("me.vcf")),
            card("me", "Self;My", {}, {";;Street 1;;;;", ";;Domplatz 2;Köln;;50667;Germany", ";;;Bonn;;;"})));
        QCOMPARE(AddressBookHelpers::myLastName(m_book.get()).value_or(QString()), QStringLiteral("Self"));
        QCOMPARE(AddressBookHelpers::locationFromAddressBook(m_book.get()).value_or(QString()), QStringLiteral("Köln"));
    }

    void allPersonNames()
    {
        QVERIFY(testsupport::writeFile(m_folder.filePath(QStringLiteral("people.vcf")),
            card("1", "Doe;John") + card("2", "Smith;") + card("3", ";Cher") + card("4", ";;;;") + card("5", "Roe;Jane")));
        PersonsAddressBookHelper helper(m_book.get());
        QCOMPARE(helper.allPersonNames(),
            (QStringList{QStringLiteral("John Doe"), QStringLiteral("Smith"), QStringLiteral("Cher"), QStringLiteral("Jane Roe")}));

        QSignalSpy changed(&helper, &PersonsAddressBookHelper::allPersonNamesChanged);
        QVERIFY(testsupport::writeFile(m_folder.filePath(QStringLiteral("zz-more.vcf")), card("6", "Zed;Zoe")));
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 10000);
        QCOMPARE(helper.allPersonNames().last(), QStringLiteral("Zoe Zed"));

        helper.dispose();
        const BookReloads reloads(m_book.get());
        QVERIFY(testsupport::writeFile(m_folder.filePath(QStringLiteral("late.vcf")), card("7", "Late;Larry")));
        QTRY_VERIFY_WITH_TIMEOUT(reloads.count > 0, 10000);
        QCOMPARE(changed.size(), 1);
    }

    void blackListIsReadAndWritten_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<PersonsBlacklistItem>>("items");
        QTest::newRow("not a list") << QVariant(QStringLiteral("Anna")) << QList<PersonsBlacklistItem>{};
        QTest::newRow("entries") << QVariant(QVariantList{QVariantMap{{QStringLiteral("Value"), QStringLiteral("Anna")}, {QStringLiteral("Enabled"), true}},
                                        QStringLiteral("not a dictionary"), QVariantMap{{QStringLiteral("Value"), QStringLiteral("Bob")}},
                                        QVariantMap{{QStringLiteral("Enabled"), QStringLiteral("YES")}}})
                                 << QList<PersonsBlacklistItem>{{QStringLiteral("Anna"), true}, {QStringLiteral("Bob"), false}, {std::nullopt, true}};
    }

    void blackListIsReadAndWritten()
    {
        QFETCH(QVariant, stored);
        QFETCH(QList<PersonsBlacklistItem>, items);
        ElementConfigurationNode persons(PersonsBlacklistItem::personsConfigurationKey);
        persons.setValue(stored, PersonsBlacklistItem::blackListKey);
        QCOMPARE(PersonsBlacklistItem::blacklistFromConfiguration(persons), items);
    }

    void writingKeepsOrderAndLeavesOutMissingValues()
    {
        ElementConfigurationNode persons(PersonsBlacklistItem::personsConfigurationKey);
        PersonsBlacklistItem::blacklist({{QStringLiteral("Anna"), true}, {std::nullopt, false}}, persons);
        const QVariantList expected{QVariantMap{{QStringLiteral("Value"), QStringLiteral("Anna")}, {QStringLiteral("Enabled"), true}},
            QVariantMap{{QStringLiteral("Enabled"), false}}};
        QCOMPARE(persons.value(PersonsBlacklistItem::blackListKey).toList(), expected);
        PersonsBlacklistItem::blacklist({}, persons);
        QCOMPARE(persons.value(PersonsBlacklistItem::blackListKey), QVariant(QVariantList{}));
    }

    void namesToIgnore_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("same name") << QStringLiteral("John Doe") << true;
        QTest::newRow("other letter case") << QStringLiteral("JOHN doe") << true;
        QTest::newRow("blanks around") << QStringLiteral("\t john doe  ") << true;
        QTest::newRow("part of a name") << QStringLiteral("John") << false;
        QTest::newRow("longer name") << QStringLiteral("John Doe Jr.") << false;
        QTest::newRow("disabled entry") << QStringLiteral("Jane Roe") << false;
        QTest::newRow("entry of blanks only matches nobody") << QStringLiteral("") << false;
    }

    void namesToIgnore()
    {
        QFETCH(QString, candidate);
        QFETCH(bool, ignored);
        ElementConfigurationNode persons(PersonsBlacklistItem::personsConfigurationKey);
        PersonsBlacklistItem::blacklist({{QStringLiteral("  John DOE \t"), true}, {QStringLiteral("Jane Roe"), false}, {QStringLiteral("   "), true}}, persons);
        PersonNamesToIgnore names;
        QVERIFY(names.needsUpdate());
        QCOMPARE(names.ignores(candidate, persons), ignored);
        QCOMPARE(names.names(), QSet<QString>{QStringLiteral("john doe")});
    }

    void changedListIsReadAgainAfterInvalidation()
    {
        ElementConfigurationNode persons(PersonsBlacklistItem::personsConfigurationKey);
        PersonsBlacklistItem::blacklist({{QStringLiteral("Anna"), true}}, persons);
        PersonNamesToIgnore names;
        QVERIFY(names.ignores(QStringLiteral("anna"), persons));
        PersonsBlacklistItem::blacklist({{QStringLiteral("Bob"), true}}, persons);
        QVERIFY(names.ignores(QStringLiteral("anna"), persons));
        names.invalidate();
        QVERIFY(!names.ignores(QStringLiteral("anna"), persons));
        QVERIFY(names.ignores(QStringLiteral("BOB"), persons));
    }
};

LORVENDALE_TEST_CORE_MAIN(AddressBookHelpersTest)
#include "tst_addressbookhelpers.moc"
