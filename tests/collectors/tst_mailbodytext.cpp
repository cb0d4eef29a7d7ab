#include "support/TestEnvironment.h"

#include "MailFixtures.h"

#include "MacOS/collectors/mail/MailBodyText.h"
#include "MacOS/collectors/mail/MailMessage.h"
#include "MacOS/collectors/mail/MailParser.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtTest>

namespace {

QByteArray fixture(const QString& name)
{
    return mailfixtures::bytes(name);
}

} // namespace

// The plain text that the full-text search indexes: transfer encodings undone and character
// sets converted, so that the words of every message are found.
class MailBodyTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plainTextOfMessages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("quoted-printable utf-8") << QStringLiteral("body-quoted-printable-utf8.eml")
                                                << QStringLiteral("Café au lait, 2 + 2 = 4.\nA long line that was broken by the mailer at seventy-six "
                                                                  "characters or so, here it goes on.\nAn equals sign alone = stays.\n");
        QTest::newRow("base64 latin-1") << QStringLiteral("body-base64-latin1.eml") << QStringLiteral("Grüße aus Köln\n");
        QTest::newRow("8bit windows-1252") << QStringLiteral("body-8bit-windows-1252.eml") << QStringLiteral("Price: 5 €, “quoted”.\n");
        QTest::newRow("alternative base64 koi8-r") << QStringLiteral("body-alternative-koi8r.eml") << QStringLiteral("Привет, мир\n");
        QTest::newRow("mixed parts, each its own") << QStringLiteral("body-mixed-encodings.eml") << QStringLiteral("Euro: €Zweiter Teil: Straße\n");
        QTest::newRow("unknown charset read as utf-8") << QStringLiteral("body-mislabelled-charset.eml") << QStringLiteral("Déjà vu\n");
        QTest::newRow("plain ascii as before") << QStringLiteral("multipart-alternative.eml") << QString();
    }
    void plainTextOfMessages()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        const std::optional<QString> plain = MailParser::parsePlainTextOfEmail(fixture(file));
        QVERIFY(plain);
        if (!text.isNull())
            QCOMPARE(*plain, text);
    }

    // Stored messages are read from their frame, as the search reads them.
    void storedMaildirMessageKeepsItsText()
    {
        const QByteArray message = "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\nK=C3=B6ln=\n!\n";
        const QByteArray framed = QByteArray::number(message.size()) + '\n' + message + "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>";
        const std::optional<QByteArray> stored = MailParser::parseEmailDataFromSpotlightData(framed);
        QCOMPARE(stored.value_or(QByteArray()), message);
        QCOMPARE(MailParser::parsePlainTextOfEmail(*stored).value_or(QString()), QStringLiteral("Köln!\n"));
    }

    void bytesThatAreNoTextGiveNothing()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create string for 3 bytes$")));
        QVERIFY(!MailParser::parsePlainTextOfEmail("Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n/0Jh\n"));
        // A character set that cannot read the bytes falls back to UTF-8 before it gives up.
        QCOMPARE(MailParser::parsePlainTextOfEmail("Content-Type: text/plain; charset=utf-16\n\nx").value_or(QString()), QStringLiteral("x"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create string for 1 bytes$")));
        QVERIFY(!MailParser::parsePlainTextOfEmail("Content-Type: text/plain; charset=utf-16\n\n\xff"));
        QCOMPARE(MailParser::parsePlainTextOfEmail("Content-Type: text/plain; charset=shift_jis\n\nabc").value_or(QString()), QStringLiteral("abc"));
    }

    void quotedPrintable_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("escapes in either case") << QByteArray("a=3Db=c3=a9") << QByteArray("a=b\xc3\xa9");
        QTest::newRow("soft break") << QByteArray("one=\ntwo") << QByteArray("onetwo");
        QTest::newRow("soft break with blanks after it") << QByteArray("one= \t\ntwo") << QByteArray("onetwo");
        QTest::newRow("soft break with crlf") << QByteArray("one=\r\ntwo") << QByteArray("onetwo");
        QTest::newRow("soft break at the end") << QByteArray("end=") << QByteArray("end");
        QTest::newRow("blanks before a line end dropped") << QByteArray("a  \nb\t\n") << QByteArray("a\nb\n");
        QTest::newRow("encoded blank kept") << QByteArray("a=20\n") << QByteArray("a \n");
        QTest::newRow("blanks at the very end dropped") << QByteArray("a ") << QByteArray("a");
        QTest::newRow("equals without hex stays") << QByteArray("x=G1 y=4") << QByteArray("x=G1 y=4");
        QTest::newRow("half an escape at the end stays") << QByteArray("x=A") << QByteArray("x=A");
        QTest::newRow("crlf lines kept") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void quotedPrintable()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, decoded);
        QCOMPARE(MailBodyText::decodeQuotedPrintable(encoded), decoded);
    }

    void transferEncodings_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("none") << QString() << QByteArray("a=3D") << QByteArray("a=3D");
        QTest::newRow("7bit") << QStringLiteral("7bit") << QByteArray("a=3D") << QByteArray("a=3D");
        QTest::newRow("8bit") << QStringLiteral(" 8BIT ") << QByteArray("\xe9") << QByteArray("\xe9");
        QTest::newRow("binary") << QStringLiteral("binary") << QByteArray("\x00\x01", 2) << QByteArray("\x00\x01", 2);
        QTest::newRow("quoted-printable") << QStringLiteral("Quoted-Printable") << QByteArray("a=3D") << QByteArray("a=");
        QTest::newRow("base64 over lines") << QStringLiteral("base64") << QByteArray("SGVs\nbG8=\n") << QByteArray("Hello");
        QTest::newRow("unknown as it stands") << QStringLiteral("x-uuencode") << QByteArray("begin 644") << QByteArray("begin 644");
    }
    void transferEncodings()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, decoded);
        if (encoding == QLatin1String("x-uuencode"))
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("unknown content transfer encoding 'x-uuencode'")));
        QCOMPARE(MailBodyText::decodedContent(content, encoding), decoded);
    }

    void headerParameters_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("text/plain; charset=utf-8") << QStringLiteral("utf-8");
        QTest::newRow("quoted, any case") << QStringLiteral("text/plain; CharSet=\"ISO-8859-1\"") << QStringLiteral("ISO-8859-1");
        QTest::newRow("among others") << QStringLiteral("text/plain; format=flowed;charset=koi8-r ; delsp=yes") << QStringLiteral("koi8-r");
        QTest::newRow("absent") << QStringLiteral("text/plain; format=flowed") << QString();
        QTest::newRow("no parameters") << QStringLiteral("text/plain") << QString();
        QTest::newRow("a longer name is another") << QStringLiteral("text/plain; xcharset=utf-8") << QString();
    }
    void headerParameters()
    {
        QFETCH(QString, header);
        QFETCH(QString, value);
        const std::optional<QString> found = MailBodyText::headerParameter(header, QStringLiteral("charset"));
        QCOMPARE(found.has_value(), !value.isNull());
        if (found)
            QCOMPARE(*found, value);
    }

    // The headers are still read as they were: the query thread never decodes a body.
    void headersStayUndecoded()
    {
        MailMessage message(fixture(QStringLiteral("body-quoted-printable-utf8.eml")));
        QVERIFY(message.parse());
        QVERIFY(message.content().startsWith("Caf=C3=A9"));
        QCOMPARE(message.headers()->value(QStringLiteral("content-transfer-encoding")), QStringLiteral("quoted-printable"));
    }
};

LORVENDALE_TEST_CORE_MAIN(MailBodyTextTest)
#include "tst_mailbodytext.moc"
