#include "support/TestEnvironment.h"

#include "MailFixtures.h"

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

void expectLog(const QString& text)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(text) + QLatin1Char('$')));
}

MailParser::Headers headersOf(const QByteArray& message)
{
    MailParser parser;
    if (!parser.append(message))
        return {};
    return parser.headers().value_or(MailParser::Headers());
}

} // namespace

class MailParserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messageFileIsSplitIntoMessageAndMetadata()
    {
        QVariant metadata;
        const std::optional<QByteArray> message = MailParser::parseEmailDataFromSpotlightData(fixture(QStringLiteral("with-metadata.emlx")), &metadata);
        QVERIFY(message);
        QCOMPARE(*message, fixture(QStringLiteral("utf8-quoted-subject.eml")));
        QCOMPARE(metadata.toMap().value(QStringLiteral("flags")).toLongLong(), 8590195713LL);
        QCOMPARE(metadata.toMap().value(QStringLiteral("remote-id")).toString(), QStringLiteral("4711"));
    }

    void messageWithoutMetadataIsReturnedAndTheMissingMetadataLogged()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error parsing mail metadata: ")));
        QVariant metadata = QStringLiteral("stale");
        const std::optional<QByteArray> message = MailParser::parseEmailDataFromSpotlightData("12\nHello World!", &metadata);
        QCOMPARE(message.value_or(QByteArray()), QByteArray("Hello World!"));
        QVERIFY(!metadata.isValid());
        // Without asking for the metadata nothing is logged.
        QCOMPARE(MailParser::parseEmailDataFromSpotlightData(fixture(QStringLiteral("without-metadata.emlx"))).value_or(QByteArray()),
            fixture(QStringLiteral("utf8-quoted-subject.eml")));
    }

    void brokenMessageFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("logged");
        QTest::newRow("null") << QByteArray() << QStringLiteral("unable to parse the email file data: NULL-pointer");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("unable to parse the email file data: zero-length");
        QTest::newRow("no line break") << QByteArray("12 Hello") << QStringLiteral("unable to parse the email file data: no line break found");
        QTest::newRow("count too large") << QByteArray("13\nHello World!") << QStringLiteral("mail file too small");
        QTest::newRow("negative count") << QByteArray("-5\nHello") << QStringLiteral("unable to parse the email file data: negative byte count -5");
        QTest::newRow("huge count") << QByteArray("99999999999999999999\nx") << QStringLiteral("mail file too small");
    }

    void brokenMessageFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, logged);
        expectLog(logged);
        QVERIFY(!MailParser::parseEmailDataFromSpotlightData(file));
    }

    void countLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("carriage return ends the line") << QByteArray("3\rabc") << QByteArray("abc");
        QTest::newRow("blanks and sign") << QByteArray("  +3 bytes\nabcdef") << QByteArray("abc");
        QTest::newRow("no digits count zero") << QByteArray("abc\nxyz") << QByteArray("");
        QTest::newRow("not ascii counts zero") << QByteArray("3\xc3\xa9\nabc") << QByteArray("");
    }

    void countLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, message);
        QCOMPARE(MailParser::parseEmailDataFromSpotlightData(file).value_or(QByteArray("(none)")), message);
    }

    void headerMachine_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QVariantMap>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("folded with blank") << QByteArray("Subject: Hello\n World\n\nbody") << QVariantMap{{QStringLiteral("subject"), QStringLiteral("HelloWorld")}}
                                           << QByteArray("body");
        QTest::newRow("folded with tab") << QByteArray("Subject: a\n\tb\n c\n\n") << QVariantMap{{QStringLiteral("subject"), QStringLiteral("abc")}} << QByteArray();
        QTest::newRow("empty value not stored") << QByteArray("X-Empty:\nX-Blank:   \nA: b\n\n")
                                                << QVariantMap{{QStringLiteral("a"), QStringLiteral("b")}} << QByteArray();
        QTest::newRow("last value wins, names lower-cased")
            << QByteArray("Received: one\nRECEIVED: two\n\n") << QVariantMap{{QStringLiteral("received"), QStringLiteral("two")}} << QByteArray();
        // The line with only a carriage return has no colon: it ends the block too.
        QTest::newRow("carriage return is kept") << QByteArray("A: b\r\n\r\nbody") << QVariantMap{{QStringLiteral("a"), QStringLiteral("b\r")}}
                                                 << QByteArray("body");
        QTest::newRow("line without colon ends the block") << QByteArray("A: b\nnot a header\nC: d\n\n")
                                                           << QVariantMap{{QStringLiteral("a"), QStringLiteral("b")}} << QByteArray("C: d\n\n");
        QTest::newRow("ends with the blank line") << QByteArray("A: b\n\n") << QVariantMap{{QStringLiteral("a"), QStringLiteral("b")}} << QByteArray("");
        QTest::newRow("colon in value") << QByteArray("Date: Tue, 12 Mar 2024 09:14:00\n\n")
                                        << QVariantMap{{QStringLiteral("date"), QStringLiteral("Tue, 12 Mar 2024 09:14:00")}} << QByteArray();
    }

    void headerMachine()
    {
        QFETCH(QByteArray, message);
        QFETCH(QVariantMap, headers);
        QFETCH(QByteArray, body);
        MailParser parser;
        QVERIFY(parser.append(message));
        const std::optional<MailParser::Headers> parsed = parser.headers();
        QVERIFY(parsed);
        QVariantMap found;
        for (auto header = parsed->cbegin(); header != parsed->cend(); ++header)
            found.insert(header.key(), header.value());
        QCOMPARE(found, headers);
        QCOMPARE(parser.body().value_or(QByteArray("(none)")), body);
    }

    void bytesMayArriveInPieces()
    {
        const QByteArray message = fixture(QStringLiteral("latin1-base64-subject.eml"));
        MailParser whole;
        QVERIFY(whole.append(message));
        MailParser pieces;
        for (qsizetype at = 0; at < message.size(); at += 7)
            QVERIFY(pieces.append(message.mid(at, 7)));
        QCOMPARE(pieces.headers(), whole.headers());
        QCOMPARE(pieces.body(), whole.body());
    }

    void headerBlockThatNeverEndsHasNoHeaders()
    {
        MailParser parser;
        QVERIFY(parser.append("Subject: Hello\nFrom: a@b"));
        QVERIFY(!parser.headers());
        QVERIFY(!parser.body());
    }

    void eightBitHeaderValueStopsTheMachine()
    {
        MailParser parser;
        QVERIFY(!parser.append(fixture(QStringLiteral("8bit-header.eml"))));
        QVERIFY(!parser.headers());
        QVERIFY(!parser.append("more"));
        expectLog(QStringLiteral("unable to parse the message because MailParser reports error"));
        QVERIFY(!MailMessage(fixture(QStringLiteral("8bit-header.eml"))).parse());
    }

    void encodedWords_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("utf-8 q") << QStringLiteral("=?utf-8?Q?Caf=C3=A9_au_lait?=") << QStringLiteral("Café au lait");
        QTest::newRow("latin-1 b") << QStringLiteral("=?iso-8859-1?B?R3L832UgYXVzIEv2bG4=?=") << QStringLiteral("Grüße aus Köln");
        QTest::newRow("upper-case letter and charset") << QStringLiteral("=?UTF-8?q?=E2=82=AC?=") << QStringLiteral("€");
        QTest::newRow("escaped underscore") << QStringLiteral("=?utf-8?Q?a=5Fb?=") << QStringLiteral("a_b");
        QTest::newRow("underscore is a space") << QStringLiteral("=?utf-8?Q?a_b?=") << QStringLiteral("a b");
        QTest::newRow("text around and between words") << QStringLiteral("Re: =?utf-8?Q?a?= and =?utf-8?Q?b?= end")
                                                       << QStringLiteral("Re: a and b end");
        QTest::newRow("unknown charset leaves the text") << QStringLiteral("=?x-no-such-charset?Q?Hello?= World") << QStringLiteral("Hello World");
        QTest::newRow("unknown letter leaves the text") << QStringLiteral("=?utf-8?X?abc?=") << QStringLiteral("abc");
        QTest::newRow("incomplete word unchanged") << QStringLiteral("Hello =? there") << QStringLiteral("Hello =? there");
        QTest::newRow("word without end unchanged") << QStringLiteral("a =?utf-8?Q?b") << QStringLiteral("a =?utf-8?Q?b");
        QTest::newRow("words after a semicolon stay") << QStringLiteral("=?utf-8?Q?a?=; name=\"=?utf-8?Q?b?=\"")
                                                      << QStringLiteral("a; name=\"=?utf-8?Q?b?=\"");
        QTest::newRow("semicolon first stops at once") << QStringLiteral("x; =?utf-8?Q?b?=") << QStringLiteral("x; =?utf-8?Q?b?=");
        QTest::newRow("broken utf-8 leaves the text") << QStringLiteral("=?utf-8?Q?=C3?=") << QStringLiteral("=C3");
        QTest::newRow("no hex digit leaves the text") << QStringLiteral("=?utf-8?Q?=G1?=") << QStringLiteral("=G1");
        QTest::newRow("one hex digit counts") << QStringLiteral("=?utf-8?Q?=4G?=") << QStringLiteral("\x04");
        QTest::newRow("iconv suffix is no charset") << QStringLiteral("=?utf-8//IGNORE?Q?=C3?=") << QStringLiteral("=C3");
        QTest::newRow("empty text") << QStringLiteral("a=?utf-8?q?" "?=b") << QStringLiteral("ab");
    }

    void encodedWords()
    {
        QFETCH(QString, value);
        QFETCH(QString, decoded);
        QCOMPARE(MailParser().decodeEncodedWords(value), decoded);
    }

    void quotedTextMissingItsHexDigitsEndsTheWalk()
    {
        expectLog(QStringLiteral("missing hex characters in string abc=C3=A9="));
        QCOMPARE(MailParser().decodeEncodedWord(QStringLiteral("abc=C3=A9="), QStringLiteral("utf-8"), QStringLiteral("Q")), QStringLiteral("abc"));
    }

    void oneCompleteWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("decoded") << QStringLiteral("=?UTF-8?Q?Caf=C3=A9?=") << QStringLiteral("Café");
        QTest::newRow("too short") << QStringLiteral("=?") << QStringLiteral("=?");
        QTest::newRow("not a word") << QStringLiteral("plain") << QStringLiteral("plain");
        QTest::newRow("no question marks inside") << QStringLiteral("=?abc?=") << QStringLiteral("=?abc?=");
        QTest::newRow("undecodable unchanged") << QStringLiteral("=?nope?Q?x?=") << QStringLiteral("=?nope?Q?x?=");
    }

    void oneCompleteWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, decoded);
        QCOMPARE(MailParser().decodeEncodedWord(word).value_or(QStringLiteral("(none)")), decoded);
    }

    void wordWhoseTextWouldHaveNegativeLength()
    {
        expectLog(QStringLiteral("length <0"));
        QVERIFY(!MailParser().decodeEncodedWord(QStringLiteral("=?cs?q?=")));
    }

    void fixtureMessages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("from");
        QTest::newRow("utf-8 q, folded") << QStringLiteral("utf8-quoted-subject.eml") << QStringLiteral("Café au lait und Kuchen")
                                         << QStringLiteral("Anna Müller <anna@example.org>");
        QTest::newRow("latin-1 b") << QStringLiteral("latin1-base64-subject.eml") << QStringLiteral("Grüße aus Köln")
                                   << QStringLiteral("Jörg Schäfer <joerg@example.de>");
        QTest::newRow("koi8-r and windows-1252") << QStringLiteral("koi8-and-windows-1252.eml") << QStringLiteral("Привет “quoted”")
                                                 << QStringLiteral("Иван <ivan@example.ru>");
        QTest::newRow("iso-2022-jp") << QStringLiteral("iso-2022-jp-subject.eml") << QStringLiteral("テスト") << QStringLiteral("tanaka@example.jp");
        QTest::newRow("unknown charset") << QStringLiteral("unknown-charset.eml") << QStringLiteral("Hello World") << QStringLiteral("someone@example.com");
    }

    void fixtureMessages()
    {
        QFETCH(QString, file);
        QFETCH(QString, subject);
        QFETCH(QString, from);
        const MailParser::Headers headers = headersOf(fixture(file));
        QCOMPARE(headers.value(QStringLiteral("subject")), subject);
        QCOMPARE(headers.value(QStringLiteral("from")), from);
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("utf8-quoted-subject.eml") << QStringLiteral("Hallo, bis morgen im Café.\n");
        QTest::newRow("alternative takes the plain part") << QStringLiteral("multipart-alternative.eml") << QStringLiteral("Plain text of the letter.");
        QTest::newRow("mixed joins the plain parts") << QStringLiteral("multipart-mixed.eml") << QStringLiteral("First text.Second text.");
        QTest::newRow("nested") << QStringLiteral("nested-multipart.eml") << QStringLiteral("Inner plain.Outer plain.");
    }

    void plainText()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QCOMPARE(MailParser::parsePlainTextOfEmail(fixture(file)).value_or(QStringLiteral("(none)")), text);
    }

    void multipartStructure()
    {
        MailMessage message(fixture(QStringLiteral("multipart-mixed.eml")));
        QVERIFY(message.description().endsWith(QLatin1String("(not parsed)")));
        QVERIFY(message.parse());
        QVERIFY(message.isMultipart());
        QCOMPARE(message.parts().size(), 4);
        QCOMPARE(message.parts().at(1).contentType(), QStringLiteral("text/html"));
        QCOMPARE(message.parts().at(3).content(), QByteArray("iVBORw0KGgo="));
        QVERIFY(message.description().contains(QLatin1String("(headers=")));
    }

    void brokenMultiparts_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no semicolon") << QByteArray("Content-Type: multipart/mixed\n\nx")
                                      << QStringLiteral("no semicolon found in multipart message with content type 'multipart/mixed'");
        QTest::newRow("no boundary") << QByteArray("Content-Type: multipart/mixed; charset=x\n\nx")
                                     << QStringLiteral("no 'boundary' parameter found in multipart message with content type 'multipart/mixed; charset=x'");
        QTest::newRow("no closing delimiter") << fixture(QStringLiteral("multipart-no-closing.eml")) << QStringLiteral("no ending boundary '\n--zz--\n' found");
        QTest::newRow("delimiter behind the closing one")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n\n--b\nA: 1\n\none\n--b--\nepilogue\n--b\nA: 2\n\ntwo\n")
            << QStringLiteral("absurd partData . length: -20");
        QTest::newRow("headers never end") << QByteArray("Content-Type: text/plain") << QStringLiteral("headers not parsable");
    }

    void brokenMultiparts()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, logged);
        expectLog(logged);
        QVERIFY(!MailMessage(message).parse());
    }

    void multipartEdges()
    {
        // The first boundary line at the very start of the content is no delimiter: the first
        // part is taken for the preamble.
        MailMessage lost("Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\none\n--b\nContent-Type: text/plain\n\ntwo\n--b--\n");
        QVERIFY(lost.parse());
        QCOMPARE(lost.parts().size(), 1);
        QCOMPARE(MailParser::plainTextFromMessage(lost).value_or(QString()), QStringLiteral("two"));

        MailMessage empty("Content-Type: multipart/mixed; boundary=b\n\n");
        QVERIFY(empty.parse());
        QVERIFY(empty.parts().isEmpty());

        // A part that cannot be read is left out.
        expectLog(QStringLiteral("error parsing part -> ignore it"));
        expectLog(QStringLiteral("headers not parsable"));
        MailMessage oneBad("Content-Type: multipart/mixed; boundary=b\n\n\n--b\nno blank line\n--b\nContent-Type: text/plain\n\nok\n--b--\n");
        QVERIFY(oneBad.parse());
        QCOMPARE(oneBad.parts().size(), 1);
    }

    void deepNestingIsRefused()
    {
        QByteArray message = "Content-Type: text/plain\n\ncore\n";
        for (int level = 0; level < MailMessage::maximumNesting + 5; ++level)
        {
            const QByteArray boundary = "b" + QByteArray::number(level);
            message = "Content-Type: multipart/mixed; boundary=" + boundary + "\n\n\n--" + boundary + "\n" + message + "\n--" + boundary + "--\n";
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error parsing part -> ignore it$")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("parts nested more than \\d+ deep$")));
        MailMessage parsed(message);
        QVERIFY(parsed.parse());
    }

    void textThatIsNotUtf8GivesNothing()
    {
        expectLog(QStringLiteral("unable to create string for 4 bytes"));
        QVERIFY(!MailParser::parsePlainTextOfEmail("Content-Type: text/plain\n\nK\xf6ln"));
        QVERIFY(!MailParser::parsePlainTextOfEmail("Content-Type: text/html\n\n<p>x</p>"));
        QCOMPARE(MailParser::parsePlainTextOfEmail("Subject: no type\n\nplain").value_or(QString()), QStringLiteral("plain"));
    }

    // An unknown charset of ASCII letters and one of 8-bit bytes fall back alike.
    void aCharsetNobodyKnowsFallsBackToUtf8_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::newRow("ascii letters") << QByteArray("x-nobody-knows");
        QTest::newRow("8-bit bytes") << QByteArray("\"k\xf6ln-8\"");
    }

    void aCharsetNobodyKnowsFallsBackToUtf8()
    {
        QFETCH(QByteArray, charset);
        const QByteArray message = "Message-ID: <c@example.com>\nContent-Type: text/plain; charset=" + charset + "\n\nK\xc3\xb6ln";
        QCOMPARE(MailParser::parsePlainTextOfEmail(message).value_or(QStringLiteral("(dropped)")), QStringLiteral("K\u00f6ln"));
    }
};

LORVENDALE_TEST_CORE_MAIN(MailParserTest)
#include "tst_mailparser.moc"
