#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "MacOS/collectors/query/MailQuery.h"
#include "platform/sources/MailMessageFile.h"
#include "platform/sources/MetadataAttributes.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

namespace Attribute = sources::MetadataAttribute;

class CheckedMailQuery : public MailQuery {
public:
    using MailQuery::prepareItem;
};

QByteArray message(const QByteArray& extraHeaders = {})
{
    return "From: Anna <anna@example.org>\nTo: me@example.net\nSubject: Hello\nMessage-ID: <1@example.org>\n" + extraHeaders + "\nBody\n";
}

QByteArray emlx(const QByteArray& text, qint64 flags)
{
    return sources::MailMessageFile::frame(text, flags);
}

enum class Outcome { Skipped, Recorded };

} // namespace

class MailQueryTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;

private Q_SLOTS:
    void attributesAndFilter()
    {
        const MailQuery query;
        QCOMPARE(query.attributes(),
            (QStringList{Attribute::subject, Attribute::authorEmailAddresses, Attribute::authors, Attribute::recipientEmailAddresses,
                Attribute::recipients, Attribute::path, Attribute::contentCreationDate}));
        QCOMPARE(query.filterExpression(), QStringLiteral("kMDItemContentType='com.apple.mail.emlx'"));
    }

    void whatIsRecorded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QVariant>("spam");

        const auto row = [](const char* name, const QString& path, const QByteArray& file, Outcome outcome, QVariant spam = {}) {
            QTest::newRow(name) << path << file << int(outcome) << spam;
        };
        const QString inbox = QStringLiteral("INBOX.mbox/Messages/1.emlx");
        row("plain message", inbox, emlx(message(), 0), Outcome::Recorded);
        row("outbox", QStringLiteral("Outbox.mbox/Messages/1.emlx"), emlx(message(), 0), Outcome::Skipped);
        row("unreadable file", QString(), QByteArray(), Outcome::Skipped);
        row("no metadata", inbox, QByteArray::number(message().size()) + '\n' + message(), Outcome::Skipped);
        row("broken frame", inbox, "9999\n" + message(), Outcome::Skipped);
        row("8-bit header", inbox, emlx(message("X-Name: Gr\xc3\xbc\xc3\x9f" "e\n"), 0), Outcome::Skipped);
        row("header block never ends", inbox, emlx("Message-ID: <x@y>\nSubject: no end", 0), Outcome::Skipped);
        row("no message id", inbox, emlx("From: a@b\nSubject: x\n\nbody", 0), Outcome::Skipped);
        row("draft by type", inbox, emlx(message("X-Uniform-Type-Identifier: com.apple.mail-draft\n"), 0), Outcome::Skipped);
        row("feed article by type", inbox, emlx(message("X-Uniform-Type-Identifier: com.apple.mail-rss-article\n"), 0), Outcome::Skipped);
        row("note by type", inbox, emlx(message("X-Uniform-Type-Identifier: com.apple.mail-note\n"), 0), Outcome::Skipped);
        row("other type", inbox, emlx(message("X-Uniform-Type-Identifier: com.apple.mail-other\n"), 0), Outcome::Recorded);
        row("draft bit", inbox, emlx(message(), qint64(1) << 6), Outcome::Skipped);
        row("junk bit", inbox, emlx(message(), qint64(1) << 24), Outcome::Recorded, true);
        row("not-junk bit", inbox, emlx(message(), qint64(1) << 25), Outcome::Recorded, false);
        row("junk before not-junk", inbox, emlx(message(), (qint64(1) << 24) | (qint64(1) << 25)), Outcome::Recorded, true);
        row("junk level", inbox, emlx(message(), qint64(1) << 29), Outcome::Recorded, true);
        row("not-junk before junk level", inbox, emlx(message(), (qint64(1) << 25) | (qint64(1) << 29)), Outcome::Recorded, false);
        row("high bits do not matter", inbox, emlx(message(), qint64(1) << 40), Outcome::Recorded);
        row("spam mailbox", QStringLiteral("Spam.imapmbox/Messages/1.emlx"), emlx(message(), qint64(1) << 25), Outcome::Recorded, true);
        row("maildir message", QStringLiteral("Maildir/cur/1.host:2,S"), message(), Outcome::Recorded);
        row("maildir draft", QStringLiteral("Maildir/cur/1.host:2,DS"), message(), Outcome::Skipped);
        row("maildir junk folder", QStringLiteral("Maildir/.Junk/cur/1.host:2,S"), message(), Outcome::Recorded, true);
        row("maildir name with a line break", QStringLiteral("Maildir/cur/1.host\nnext:2,S"), message(), Outcome::Recorded);
    }

    void whatIsRecorded()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, file);
        QFETCH(int, outcome);
        QFETCH(QVariant, spam);
        QString fullPath = m_folder.filePath(QStringLiteral("missing.emlx"));
        if (!path.isEmpty()) {
            fullPath = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('/') + path);
            QVERIFY(testsupport::writeFile(fullPath, file));
            if (path.startsWith(QLatin1String("Maildir/"))) {
                const QString maildir = QFileInfo(fullPath).dir().absoluteFilePath(QStringLiteral(".."));
                QVERIFY(QDir().mkpath(maildir + QStringLiteral("/cur")) && QDir().mkpath(maildir + QStringLiteral("/new")));
            }
        }
        const QVariantMap attributes{{Attribute::path, fullPath}, {Attribute::contentCreationDate, QDateTime::currentDateTimeUtc()}};
        const std::optional<QVariantMap> item = CheckedMailQuery().prepareItem(attributes);
        QCOMPARE(item.has_value(), outcome == int(Outcome::Recorded));
        if (!item)
            return;
        QCOMPARE(item->value(MailQuery::messageIdKey).toString(), QStringLiteral("<1@example.org>"));
        QCOMPARE(item->value(MailQuery::spamKey), spam);
    }

    void missingPathOrDateIsSkipped()
    {
        const QString path = m_folder.filePath(QStringLiteral("fine/1.emlx"));
        QVERIFY(testsupport::writeFile(path, emlx(message(), 0)));
        CheckedMailQuery query;
        QVERIFY(!query.prepareItem({{Attribute::contentCreationDate, QDateTime::currentDateTimeUtc()}}));
        QVERIFY(!query.prepareItem({{Attribute::path, path}}));
        QVERIFY(query.prepareItem({{Attribute::path, path}, {Attribute::contentCreationDate, QDateTime::currentDateTimeUtc()}}));
    }

    void headersStandInForMissingValues()
    {
        const QString path = m_folder.filePath(QStringLiteral("values/1.emlx"));
        QVERIFY(testsupport::writeFile(path, emlx(message(), 0)));
        const QDateTime written = QDateTime::currentDateTimeUtc();
        CheckedMailQuery query;
        const std::optional<QVariantMap> fromHeaders = query.prepareItem({{Attribute::path, path}, {Attribute::contentCreationDate, written}});
        QVERIFY(fromHeaders);
        QCOMPARE(fromHeaders->value(Attribute::subject).toString(), QStringLiteral("Hello"));
        QCOMPARE(fromHeaders->value(Attribute::authors).toStringList(), QStringList{QStringLiteral("Anna <anna@example.org>")});
        QCOMPARE(fromHeaders->value(Attribute::authorEmailAddresses).toStringList(), QStringList{QStringLiteral("Anna <anna@example.org>")});
        QCOMPARE(fromHeaders->value(Attribute::recipients).toStringList(), QStringList{QStringLiteral("me@example.net")});
        QCOMPARE(fromHeaders->value(Attribute::contentCreationDate).toDateTime(), written);

        const QVariantMap found{{Attribute::path, path}, {Attribute::contentCreationDate, written}, {Attribute::subject, QStringLiteral("Indexed")},
            {Attribute::authors, QStringList{QStringLiteral("Anna")}}, {Attribute::authorEmailAddresses, QStringList{QStringLiteral("anna@example.org")}}};
        const std::optional<QVariantMap> kept = query.prepareItem(found);
        QVERIFY(kept);
        QCOMPARE(kept->value(Attribute::subject).toString(), QStringLiteral("Indexed"));
        QCOMPARE(kept->value(Attribute::authorEmailAddresses).toStringList(), QStringList{QStringLiteral("anna@example.org")});

        QVERIFY(testsupport::writeFile(path, emlx("Message-ID: <2@x>\n\nno subject", 0)));
        const std::optional<QVariantMap> bare = query.prepareItem({{Attribute::path, path}, {Attribute::contentCreationDate, written}});
        QVERIFY(bare);
        QCOMPARE(bare->value(Attribute::subject), QVariant(QStringLiteral("")));
        QCOMPARE(bare->value(Attribute::authors).toStringList(), QStringList());
        QCOMPARE(bare->value(Attribute::recipientEmailAddresses).toStringList(), QStringList());
    }
};

LORVENDALE_TEST_CORE_MAIN(MailQueryTest)
#include "tst_mailquery.moc"
