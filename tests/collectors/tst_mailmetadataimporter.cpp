#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "MailFixtures.h"

#include "MacOS/collectors/mail/MailAddressList.h"
#include "MacOS/collectors/mail/MailMetadataImporter.h"
#include "MacOS/collectors/mail/MailParser.h"
#include "platform/sources/MetadataAttributes.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

namespace Attribute = sources::MetadataAttribute;

QString fixture(const QString& name)
{
    return mailfixtures::path(name);
}

} // namespace

Q_DECLARE_METATYPE(QList<MailAddress>)

class MailMetadataImporterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressLists_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<MailAddress>>("mailboxes");
        QTest::newRow("bare address") << QStringLiteral("anna@example.org") << QList<MailAddress>{{QString(), QStringLiteral("anna@example.org")}};
        QTest::newRow("name and address") << QStringLiteral("Anna Muller <anna@example.org>")
                                          << QList<MailAddress>{{QStringLiteral("Anna Muller"), QStringLiteral("anna@example.org")}};
        QTest::newRow("quoted name with comma") << QStringLiteral("\"Muller, Anna\" <anna@example.org>, bob@example.com")
                                                << QList<MailAddress>{{QStringLiteral("Muller, Anna"), QStringLiteral("anna@example.org")},
                                                       {QString(), QStringLiteral("bob@example.com")}};
        QTest::newRow("encoded name with comma") << QStringLiteral("=?utf-8?Q?M=C3=BCller=2C_Anna?= <anna@example.org>")
                                                 << QList<MailAddress>{{QStringLiteral("Müller, Anna"), QStringLiteral("anna@example.org")}};
        QTest::newRow("two encoded words") << QStringLiteral("=?utf-8?Q?J=C3=B6rg?= =?utf-8?Q?_M=C3=BCller?= <j@example.de>")
                                           << QList<MailAddress>{{QStringLiteral("Jörg Müller"), QStringLiteral("j@example.de")}};
        QTest::newRow("comment as name") << QStringLiteral("carol@example.com (Carol Smith)")
                                         << QList<MailAddress>{{QStringLiteral("Carol Smith"), QStringLiteral("carol@example.com")}};
        QTest::newRow("group") << QStringLiteral("Friends: a@example.com, b@example.com;")
                               << QList<MailAddress>{{QString(), QStringLiteral("a@example.com")}, {QString(), QStringLiteral("b@example.com")}};
        QTest::newRow("empty") << QString() << QList<MailAddress>{};
        QTest::newRow("comma in angle brackets") << QStringLiteral("x <a,b@example.com>")
                                                 << QList<MailAddress>{{QStringLiteral("x"), QStringLiteral("a,b@example.com")}};
    }

    void addressLists()
    {
        QFETCH(QString, value);
        QFETCH(QList<MailAddress>, mailboxes);
        QCOMPARE(MailAddressList::parse(value, MailParser()), mailboxes);
    }

    void messageFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("emlx with metadata") << fixture(QStringLiteral("with-metadata.emlx"))
                                            << QVariantMap{{Attribute::subject, QStringLiteral("Café au lait und Kuchen")},
                                                   {Attribute::authors, QStringList{QStringLiteral("Anna Müller")}},
                                                   {Attribute::authorEmailAddresses, QStringList{QStringLiteral("anna@example.org")}},
                                                   {Attribute::recipients, QStringList{QStringLiteral("Me")}},
                                                   {Attribute::recipientEmailAddresses, QStringList{QStringLiteral("me@example.net")}},
                                                   {Attribute::contentCreationDate, QDateTime(QDate(2024, 3, 12), QTime(8, 14), Qt::UTC)}};
        QTest::newRow("maildir, to and cc") << fixture(QStringLiteral("maildir/new/1710231243.M2P100.host"))
                                            << QVariantMap{{Attribute::subject, QStringLiteral("Grüße aus Köln")},
                                                   {Attribute::authors, QStringList{QStringLiteral("Jörg Schäfer")}},
                                                   {Attribute::authorEmailAddresses, QStringList{QStringLiteral("joerg@example.de")}},
                                                   {Attribute::recipients,
                                                       QStringList{QStringLiteral("Me, Myself"), QStringLiteral("other@example.com"), QStringLiteral("Third Person")}},
                                                   {Attribute::recipientEmailAddresses,
                                                       QStringList{QStringLiteral("me@example.net"), QStringLiteral("other@example.com"), QStringLiteral("third@example.com")}},
                                                   {Attribute::contentCreationDate, QDateTime(QDate(2023, 12, 4), QTime(18, 30, 45), Qt::UTC)}};
        QTest::newRow("maildir with carriage returns") << fixture(QStringLiteral("maildir/cur/1710231242.M1P100.host:2,RS"))
                                                       << QVariantMap{{Attribute::subject, QStringLiteral("Line ends")},
                                                              {Attribute::authors, QStringList{QStringLiteral("Dan")}},
                                                              {Attribute::authorEmailAddresses, QStringList{QStringLiteral("dan@example.com")}},
                                                              {Attribute::recipients, QStringList{QStringLiteral("me@example.net")}},
                                                              {Attribute::recipientEmailAddresses, QStringList{QStringLiteral("me@example.net")}},
                                                              {Attribute::contentCreationDate, QDateTime(QDate(2024, 1, 5), QTime(12, 0), Qt::UTC)}};
        QTest::newRow("8-bit headers give nothing more") << fixture(QStringLiteral("8bit-header.eml")) << QVariantMap{};
    }

    void messageFiles()
    {
        QFETCH(QString, file);
        QFETCH(QVariantMap, expected);
        QString path = file;
        QTemporaryDir folder;
        if (file.endsWith(QLatin1String(".eml"))) {
            // A lone message file is no message file of any mail program: put it in a Maildir.
            path = folder.filePath(QStringLiteral("cur/1.host:2,"));
            QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("new"))));
            QFile source(file);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QVERIFY(testsupport::writeFile(path, source.readAll()));
        }
        const std::optional<QVariantMap> attributes = MailMetadataImporter().importAttributes(path);
        QVERIFY(attributes);
        QCOMPARE(*attributes, expected);
    }

    void unreadableFileHasNoValues()
    {
        QVERIFY(!MailMetadataImporter().importAttributes(QStringLiteral("/nonexistent/1.emlx")));
    }
};

LORVENDALE_TEST_CORE_MAIN(MailMetadataImporterTest)
#include "tst_mailmetadataimporter.moc"
