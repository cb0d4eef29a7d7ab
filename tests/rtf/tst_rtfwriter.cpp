#include "support/TestEnvironment.h"

#include "platform/appkit/RtfReader.h"
#include "platform/appkit/RtfWriter.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using appkit::RtfWriter;

namespace {

const QByteArray header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";

QByteArray written(const QString& plainText)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Serif")));
    document.setPlainText(plainText);
    return RtfWriter::write(document);
}

// The body after the header and the tables.
QByteArray body(const QByteArray& rtf)
{
    const qsizetype start = rtf.indexOf("\\pard");
    return start < 0 ? QByteArray() : rtf.mid(start);
}

} // namespace

class RtfWriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyDocument()
    {
        QCOMPARE(written(QString()), header + "{\\fonttbl{\\f0\\fnil\\fcharset0 Serif;}}\n{\\colortbl ;}\n\\pard}\n");
    }

    void formattedDocument()
    {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Serif")));
        QTextCursor cursor(&document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setLeftMargin(20);
        centred.setTextIndent(-10);
        cursor.setBlockFormat(centred);
        cursor.insertText(QStringLiteral("Day "));
        QTextCharFormat emphasis;
        emphasis.setFontWeight(QFont::Bold);
        emphasis.setForeground(QColor(255, 0, 0));
        emphasis.setFontFamilies({QStringLiteral("Mono")});
        emphasis.setFontPointSize(14);
        cursor.insertText(QStringLiteral("one"), emphasis);
        QTextBlockFormat tabbed;
        tabbed.setTabPositions({QTextOption::Tab(100, QTextOption::RightTab)});
        cursor.insertBlock(tabbed, QTextCharFormat());
        QTextCharFormat marked;
        marked.setBackground(QColor(255, 0, 0));
        cursor.insertText(QStringLiteral("a\tb"), marked);

        QCOMPARE(RtfWriter::write(document), header + "{\\fonttbl{\\f0\\fnil\\fcharset0 Serif;}{\\f1\\fnil\\fcharset0 Mono;}}\n"
                                                      "{\\colortbl ;\\red255\\green0\\blue0 ;}\n"
                                                      "\\pard\\qc\\li300\\fi-150 Day \\plain\\b\\f1\\fs28\\cf1 one\\plain\\par\n"
                                                      "\\pard\\tqr\\tx1500\\plain\\cb1\\highlight1 a\\tab b\\plain}\n");
    }

    void charactersAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("rtf");

        QTest::newRow("one blank") << QStringLiteral(" ") << QByteArray("\\pard  }\n");
        QTest::newRow("characters of rich text") << QStringLiteral("a\\b{c}d") << QByteArray("\\pard a\\\\b\\{c\\}d}\n");
        QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("\\pard a\\tab b}\n");
        QTest::newRow("line break") << QStringLiteral("a\u2028b") << QByteArray("\\pard a\\line b}\n");
        QTest::newRow("paragraphs") << QStringLiteral("a\n\nb") << QByteArray("\\pard a\\par\n\\pard\\par\n\\pard b}\n");
        QTest::newRow("Latin 1") << QStringLiteral("é ÿ") << QByteArray("\\pard\\u233? \\u255?}\n");
        QTest::newRow("above 32767") << QStringLiteral("\uffe5\u8000") << QByteArray("\\pard\\u-27?\\u-32768?}\n");
        QTest::newRow("outside the basic plane") << QStringLiteral("😀") << QByteArray("\\pard\\u-10179?\\u-8704?}\n");
        QTest::newRow("digits after an escape") << QStringLiteral("é1") << QByteArray("\\pard\\u233?1}\n");
        QTest::newRow("control characters dropped") << QStringLiteral("a\u0001\u001fb") << QByteArray("\\pard ab}\n");
    }

    void charactersAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, rtf);
        QCOMPARE(body(written(text)), rtf);
    }

    void outputIsAsciiWithBalancedGroups()
    {
        const QByteArray rtf = written(QStringLiteral("Grüße {nested} \\ 日記 😀 Привет\n\tnext"));
        int depth = 0;
        for (qsizetype i = 0; i < rtf.size(); ++i) {
            const uchar c = uchar(rtf.at(i));
            QVERIFY2(c < 0x80 && (c >= 0x20 || c == '\n'), qPrintable(QStringLiteral("byte %1 at %2").arg(c).arg(i)));
            if (c == '\\')
                ++i; // an escaped character or the first letter of a word
            else if (c == '{')
                ++depth;
            else if (c == '}')
                QVERIFY(--depth >= 0);
        }
        QCOMPARE(depth, 0);
        QVERIFY(rtf.endsWith("}\n"));
    }

    void fontsAndColoursAreListedOnce()
    {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Serif")));
        QTextCursor cursor(&document);
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("Serif")});
        format.setForeground(QColor(1, 2, 3));
        cursor.insertText(QStringLiteral("a"), format);
        format.setBackground(QColor(1, 2, 3));
        format.setFontItalic(true);
        cursor.insertText(QStringLiteral("b"), format);

        const QByteArray rtf = RtfWriter::write(document);
        QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Serif;}}"));
        QVERIFY(rtf.contains("{\\colortbl ;\\red1\\green2\\blue3 ;}"));
        QVERIFY(rtf.contains("\\plain\\f0\\cf1 a\\plain\\i\\f0\\cf1\\cb1\\highlight1 b"));
    }

    void piecesWriteAsTheWholeText_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{"one line"};
        QTest::newRow("each ending a paragraph") << QStringList{"first\n\n", "second\n", "third\n\n"};
        QTest::newRow("continuing a paragraph") << QStringList{"start ", "middle ", "end\nnext"};
        QTest::newRow("empty pieces") << QStringList{"", "a\n", "", "b"};
    }

    // Pieces appended one after the other give what the whole text gives, tables included: each
    // piece's fonts and colours join the tables, and a piece continues the last paragraph.
    void piecesWriteAsTheWholeText()
    {
        QFETCH(QStringList, pieces);
        QTextDocument whole;
        whole.setDefaultFont(QFont(QStringLiteral("Serif")));
        QTextCursor wholeCursor(&whole);
        appkit::RtfDocumentStream stream(QStringLiteral("Serif"));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QTextCharFormat format;
            format.setFontFamilies({i % 2 ? QStringLiteral("Mono") : QStringLiteral("Serif")});
            format.setForeground(QColor(int(i) * 40, 0, 0));
            format.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
            const QString& text = pieces.at(i);
            wholeCursor.insertText(text, format);
            QTextDocument piece;
            piece.setDefaultFont(QFont(QStringLiteral("Serif")));
            QTextCursor(&piece).insertText(text, format);
            stream.append(piece);
        }
        QCOMPARE(stream.finish(), RtfWriter::write(whole));
        // The stream starts again empty.
        QCOMPARE(stream.finish(), written(QString()));
    }

    void imagesAreLeftOut()
    {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Serif")));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), image);
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("before "));
        cursor.insertImage(QStringLiteral("picture"));
        cursor.insertText(QStringLiteral(" after"));
        QCOMPARE(body(RtfWriter::write(document)), QByteArray("\\pard before  after}\n"));
    }

    // What the writer takes the reader reads back, and what the reader would refuse the writer
    // refuses; small limits stand in for the real ones, which are the defaults of both.
    void writerAndReaderAgreeOnTheirLimits_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<int>("letters");
        QTest::addColumn<bool>("readable");
        // Each paragraph of one run counts two: the paragraph and its run.
        QTest::newRow("paragraphs and runs at the limit") << 20 << 1 << true;
        QTest::newRow("one paragraph beyond") << 21 << 1 << false;
        QTest::newRow("bytes within") << 1 << 500 << true;
        QTest::newRow("bytes beyond") << 1 << 700 << false;
    }

    void writerAndReaderAgreeOnTheirLimits()
    {
        QFETCH(int, paragraphs);
        QFETCH(int, letters);
        QFETCH(bool, readable);
        appkit::RtfReader::Limits limits;
        limits.paragraphsAndRuns = 40;
        limits.inputSize = 4096;
        QTextDocument document;
        // Each of these letters takes seven bytes ("\\u1078?").
        document.setPlainText(QStringList(paragraphs, QString(letters, QChar(0x0436))).join(QLatin1Char('\n')));
        QString why;
        const std::optional<QByteArray> data = RtfWriter::writeReadableWithin(limits, document, &why);
        QCOMPARE(data.has_value(), readable);
        const QByteArray all = RtfWriter::write(document);
        QTextDocument read;
        QString readError;
        QCOMPARE(appkit::RtfReader::readWithin(limits, all, read, &readError), readable);
        if (readable) {
            QCOMPARE(*data, all);
            QCOMPARE(read.toPlainText(), document.toPlainText());
        } else {
            QVERIFY2(why.startsWith(QStringLiteral("The text ")), qPrintable(why));
        }
    }
};

LORVENDALE_TEST_MAIN(RtfWriterTest)
#include "tst_rtfwriter.moc"
