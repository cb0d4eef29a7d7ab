#include "support/TestEnvironment.h"

#include "platform/appkit/RtfReader.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

using appkit::RtfReader;

namespace {

QByteArray nested(int depth)
{
    return "{\\rtf1" + QByteArray(depth, '{') + "x" + QByteArray(depth, '}') + "}";
}

QByteArray randomBytes(quint32 seed, int size)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Random text made of what rich text is made of, so that the reader gets far into it.
QByteArray randomRichText(quint32 seed, int pieces)
{
    static const char* const parts[] = {"{", "}", "\\b", "\\b0", "\\par", "\\u-3913", "\\uc2", "\\'e9", "\\'", "\\bin3 ", "\\*", "\\fonttbl",
                                        "\\colortbl", "\\red9;", "\\f1", "\\cf1", "\\pict", "\\fldrslt", "\\tx", "99", "-", " ", "text", ";", "\\"};
    QRandomGenerator generator(seed);
    QByteArray text("{\\rtf1");
    for (int i = 0; i < pieces; ++i)
        text += parts[generator.bounded(int(std::size(parts)))];
    return text;
}

} // namespace

class RtfMalformedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedWithAClearError_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");

        QTest::newRow("nothing") << QByteArray() << QStringLiteral("the data are no RTF");
        QTest::newRow("plain text") << QByteArray("Dear diary") << QStringLiteral("the data are no RTF");
        QTest::newRow("markup") << QByteArray("<html><body>x</body></html>") << QStringLiteral("the data are no RTF");
        QTest::newRow("other control word first") << QByteArray("{\\rtx1 a}") << QStringLiteral("the data are no RTF");
        QTest::newRow("text before the header") << QByteArray("{ \\rtf1 a}") << QStringLiteral("the data are no RTF");
        QTest::newRow("binary garbage") << randomBytes(7, 4096).prepend('\x89') << QStringLiteral("the data are no RTF");

        QTest::newRow("group never closed") << QByteArray("{\\rtf1 {abc}") << QStringLiteral("the data end before all groups are closed");
        QTest::newRow("document never closed") << QByteArray("{\\rtf1\\b bo") << QStringLiteral("the data end before all groups are closed");
        QTest::newRow("only the header") << QByteArray("{\\rtf1") << QStringLiteral("the data end before all groups are closed");
        QTest::newRow("closed once too often") << QByteArray("{\\rtf1 abc}}") << QStringLiteral("a group is closed that was never opened");
        QTest::newRow("closed too often after blanks") << QByteArray("{\\rtf1 a}\r\n }") << QStringLiteral("a group is closed that was never opened");

        QTest::newRow("cut in a control word") << QByteArray("{\\rtf1 a\\") << QStringLiteral("the data end inside a control word");
        QTest::newRow("cut in a hex escape") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("the data end inside a hexadecimal escape");
        QTest::newRow("cut in binary data") << QByteArray("{\\rtf1{\\pict\\bin100 ab") << QStringLiteral("the data end inside binary data");
        QTest::newRow("binary data longer than the rest") << QByteArray("{\\rtf1\\bin2147483647 x}") << QStringLiteral("the data end inside binary data");

        QTest::newRow("huge number") << QByteArray("{\\rtf1\\fs99999999999 a}") << QStringLiteral("a number is out of range at byte 6");
        QTest::newRow("huge negative number") << QByteArray("{\\rtf1\\li-2147483649 a}") << QStringLiteral("a number is out of range at byte 6");
        QTest::newRow("number just beyond 32 bits") << QByteArray("{\\rtf1\\u2147483648 a}") << QStringLiteral("a number is out of range");
        QTest::newRow("endless number") << "{\\rtf1\\u" + QByteArray(100000, '9') + "}" << QStringLiteral("a number is out of range");
        QTest::newRow("long control word") << "{\\rtf1\\" + QByteArray(33, 'a') + " x}" << QStringLiteral("a control word is longer than 32 letters");

        QTest::newRow("nesting too deep") << nested(RtfReader::MaximumNestingDepth) << QStringLiteral("groups nest deeper than 256 levels");
        QTest::newRow("nesting too deep where nothing is read") << "{\\rtf1{\\*\\x" + QByteArray(100000, '{') << QStringLiteral("groups nest deeper than 256 levels");

        QByteArray manyRuns("{\\rtf1");
        for (qsizetype i = 0; i <= RtfReader::MaximumParagraphsAndRuns / 2; ++i)
            manyRuns += "\\b a\\b0 b";
        QTest::newRow("too many runs") << manyRuns + "}" << QStringLiteral("the text has more than 1000000 paragraphs and runs");
        QTest::newRow("too many paragraphs") << "{\\rtf1" + QByteArray("\\par").repeated(RtfReader::MaximumParagraphsAndRuns) + "}"
                                             << QStringLiteral("the text has more than 1000000 paragraphs and runs");

        QByteArray tooLarge("{\\rtf1 ");
        tooLarge += QByteArray(RtfReader::MaximumInputSize - tooLarge.size(), 'x');
        tooLarge += '}';
        QTest::newRow("too large") << tooLarge << QStringLiteral("it is larger than 64 MB");
    }

    void refusedWithAClearError()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);

        QTextDocument document;
        document.setPlainText(QStringLiteral("what was there before"));
        QString why;
        QVERIFY(!RtfReader::read(data, document, &why));
        QVERIFY2(why.startsWith(QStringLiteral("Unreadable rich text: ") + reason), qPrintable(why));
        QVERIFY(document.isEmpty());
        QCOMPARE(document.blockCount(), 1);
    }

    void limitsThemselvesAreRead()
    {
        QTextDocument document;
        QVERIFY(RtfReader::read(nested(RtfReader::MaximumNestingDepth - 1), document));
        QVERIFY(RtfReader::read("{\\rtf1" + QByteArray("\\par").repeated(RtfReader::MaximumParagraphsAndRuns - 1) + "}", document));
        QCOMPARE(document.blockCount(), RtfReader::MaximumParagraphsAndRuns);
        QVERIFY(RtfReader::read("{\\rtf1\\li-2147483648\\ri2147483647 a}", document));

        QByteArray largest("{\\rtf1 ");
        largest += QByteArray(RtfReader::MaximumInputSize - largest.size() - 1, 'x');
        largest += '}';
        QVERIFY(RtfReader::read(largest, document));
        QCOMPARE(document.characterCount(), RtfReader::MaximumInputSize - 8 + 1);
    }

    void errorIsLoggedWhenNobodyAsks()
    {
        QTextDocument document;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unreadable rich text: the data are no RTF\\.$")));
        QVERIFY(!RtfReader::read(QByteArrayLiteral("not rich text"), document));
    }

    // Whatever comes, the reader answers, and a refused text leaves the document empty.
    void randomDataNeverBreaksTheReader()
    {
        for (quint32 seed = 1; seed <= 400; ++seed) {
            const QByteArray data = seed % 2 ? randomRichText(seed, 300) : "{\\rtf1" + randomBytes(seed, 600);
            QTextDocument document;
            QString why;
            const bool read = RtfReader::read(data, document, &why);
            if (!read) {
                QVERIFY2(document.isEmpty(), qPrintable(QStringLiteral("seed %1").arg(seed)));
                QVERIFY(!why.isEmpty());
            }
        }
    }
};

LORVENDALE_TEST_MAIN(RtfMalformedTest)
#include "tst_rtfmalformed.moc"
