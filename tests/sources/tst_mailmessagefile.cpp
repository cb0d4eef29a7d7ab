#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "platform/foundation/PropertyList.h"
#include "platform/sources/Charset.h"
#include "platform/sources/MailMessageFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace MailFile = sources::MailMessageFile;

class MailMessageFileTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;

    QString maildirMessage(const QString& relativePath, const QByteArray& bytes = "A: b\n\nbody\n")
    {
        const QString path = m_folder.filePath(relativePath);
        QDir maildir = QFileInfo(path).dir();
        maildir.cdUp();
        if (!QDir().mkpath(maildir.filePath(QStringLiteral("cur"))) || !QDir().mkpath(maildir.filePath(QStringLiteral("new"))) || !testsupport::writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void members_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("member");
        QTest::newRow("new message") << QStringLiteral("Maildir/new/1.host") << true;
        QTest::newRow("seen message") << QStringLiteral("Maildir/cur/1.host:2,S") << true;
        QTest::newRow("nested folder") << QStringLiteral("Maildir/.Work.Projects/cur/2.host:2,") << true;
        QTest::newRow("being delivered") << QStringLiteral("Maildir/tmp/3.host") << false;
        QTest::newRow("hidden file") << QStringLiteral("Maildir/cur/.index") << false;
        QTest::newRow("folder named cur alone") << QStringLiteral("Notes/cur/4.txt") << false;
        QTest::newRow("emlx anywhere") << QStringLiteral("Mail/INBOX.mbox/Messages/5.emlx") << true;
    }

    void members()
    {
        QFETCH(QString, path);
        QFETCH(bool, member);
        const QString full = m_folder.filePath(path);
        QVERIFY(testsupport::writeFile(full, "x"));
        if (path.startsWith(QLatin1String("Maildir/"))) {
            QDir maildir = QFileInfo(full).dir();
            maildir.cdUp();
            QVERIFY(QDir().mkpath(maildir.filePath(QStringLiteral("cur"))) && QDir().mkpath(maildir.filePath(QStringLiteral("new"))));
        }
        QCOMPARE(MailFile::isMessageFile(full), member);
    }

    void maildirFlags_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("flags");
        QTest::newRow("new, no info") << QStringLiteral("A/new/1.host") << qint64(0);
        QTest::newRow("seen and replied") << QStringLiteral("A/cur/1.host:2,RS") << qint64(MailFile::Read | MailFile::Answered);
        QTest::newRow("every letter") << QStringLiteral("A/cur/2.host:2,DFPRST")
                                      << qint64(MailFile::Draft | MailFile::Flagged | MailFile::Forwarded | MailFile::Answered | MailFile::Read | MailFile::Deleted);
        QTest::newRow("bang separator") << QStringLiteral("A/cur/3.host!2,D") << qint64(MailFile::Draft);
        QTest::newRow("junk folder") << QStringLiteral("Junk/cur/4.host:2,S") << qint64(MailFile::Read | MailFile::Junk);
        QTest::newRow("maildir++ spam") << QStringLiteral(".INBOX.Spam/new/5.host") << qint64(MailFile::Junk);
        QTest::newRow("junk e-mail") << QStringLiteral("Junk E-mail/cur/6.host:2,") << qint64(MailFile::Junk);
        QTest::newRow("spam only as a part of a name") << QStringLiteral("Spamalot/cur/7.host:2,") << qint64(0);
    }

    void maildirFlags()
    {
        QFETCH(QString, path);
        QFETCH(qint64, flags);
        QCOMPARE(MailFile::maildirFlags(maildirMessage(path)), flags);
    }

    void maildirMessageIsFramed()
    {
        const QByteArray message = "Subject: x\r\nMessage-ID: <1@x>\r\n\r\nline one\r\nline two\r\n";
        const QString path = maildirMessage(QStringLiteral("Framed/cur/1.host:2,DS"), message);
        QString why;
        const std::optional<QByteArray> framed = MailFile::readFramed(path, &why);
        QVERIFY2(framed, qPrintable(why));
        const QByteArray expectedMessage = "Subject: x\nMessage-ID: <1@x>\n\nline one\nline two\n";
        QVERIFY(framed->startsWith(QByteArray::number(expectedMessage.size()) + '\n' + expectedMessage));
        const qsizetype metadataStart = framed->indexOf('\n') + 1 + expectedMessage.size();
        const std::optional<QVariant> metadata = foundation::PropertyList::read(framed->mid(metadataStart));
        QVERIFY(metadata);
        QCOMPARE(metadata->toMap().value(QStringLiteral("flags")).toLongLong(), qint64(MailFile::Draft | MailFile::Read));
    }

    void emlxIsReadAsItIs()
    {
        const QString path = m_folder.filePath(QStringLiteral("Mail/1.emlx"));
        QVERIFY(testsupport::writeFile(path, "4\r\nab\r\n"));
        QCOMPARE(MailFile::readFramed(path).value_or(QByteArray()), QByteArray("4\r\nab\r\n"));
    }

    void unreadableFileSaysWhy()
    {
        QString why;
        QVERIFY(!MailFile::readFramed(m_folder.filePath(QStringLiteral("none.emlx")), &why));
        QVERIFY(!why.isEmpty());
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("converted");
        QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9") << QStringLiteral("utf-8") << QStringLiteral("Café") << true;
        QTest::newRow("latin-1 by alias") << QByteArray("K\xf6ln") << QStringLiteral("latin1") << QStringLiteral("Köln") << true;
        QTest::newRow("windows-1252") << QByteArray("\x80") << QStringLiteral("windows-1252") << QStringLiteral("€") << true;
        QTest::newRow("shift state ends") << QByteArray("\x1b$B%F%9%H\x1b(B") << QStringLiteral("ISO-2022-JP") << QStringLiteral("テスト") << true;
        QTest::newRow("invalid sequence") << QByteArray("\xc3") << QStringLiteral("utf-8") << QString() << false;
        QTest::newRow("unknown name") << QByteArray("x") << QStringLiteral("x-unknown") << QString() << false;
        QTest::newRow("converter options refused") << QByteArray("x\xff") << QStringLiteral("utf-8//IGNORE") << QString() << false;
        QTest::newRow("empty") << QByteArray() << QStringLiteral("us-ascii") << QStringLiteral("") << true;
    }

    void charsets()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, charset);
        QFETCH(QString, text);
        QFETCH(bool, converted);
        const std::optional<QString> result = sources::Charset::decode(bytes, charset);
        QCOMPARE(result.has_value(), converted);
        if (result)
            QCOMPARE(*result, text);
    }
};

LORVENDALE_TEST_CORE_MAIN(MailMessageFileTest)
#include "tst_mailmessagefile.moc"
