#include "RichTextProbe.h"
#include "support/TestEnvironment.h"

#include "platform/appkit/RtfReader.h"

#include <QApplication>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

using appkit::RtfReader;
using richtextprobe::blockFormatOf;
using richtextprobe::blockTexts;
using richtextprobe::fixture;
using richtextprobe::formatOf;

namespace {

// Reads rich text that must be readable; fails the test otherwise.
#define READ(document, data)                                                   \
    do {                                                                       \
        QString why_;                                                          \
        QVERIFY2(RtfReader::read((data), (document), &why_), qPrintable(why_)); \
    } while (false)

QStringList families(const QTextCharFormat& format)
{
    return format.property(QTextFormat::FontFamilies).toStringList();
}

QList<qreal> tabPositions(const QTextBlockFormat& format)
{
    QList<qreal> positions;
    for (const QTextOption::Tab& tab : format.tabPositions())
        positions << tab.position;
    return positions;
}

QString plainText(const QByteArray& rtf)
{
    QTextDocument document;
    QString why;
    if (!RtfReader::read(rtf, document, &why))
        return QStringLiteral("error: ") + why;
    return document.toRawText();
}

} // namespace

class RtfReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void platformTextSystem()
    {
        QTextDocument document;
        READ(document, fixture(QStringLiteral("cocoa.rtf")));

        QCOMPARE(blockTexts(document), (QStringList{
                                           QStringLiteral("Café au lait – 5 €"),
                                           QStringLiteral("Centred bold"),
                                           QStringLiteral("under struck red marked"),
                                           QString(),
                                           QStringLiteral("code\u2028next line—dash\u00a0end"),
                                           QStringLiteral("Italic 日記 😀 and a tab\there."),
                                       }));

        const QTextCharFormat body = formatOf(document, QStringLiteral("Café"));
        QCOMPARE(families(body), QStringList{QStringLiteral("Helvetica")});
        QCOMPARE(body.fontPointSize(), 12.0);
        QCOMPARE(body.foreground().style(), Qt::NoBrush); // \cf0 is the automatic colour
        QCOMPARE(tabPositions(blockFormatOf(document, QStringLiteral("Café"))).size(), 12);
        QCOMPARE(tabPositions(blockFormatOf(document, QStringLiteral("Café"))).first(), 566.0 / 15);

        const QTextCharFormat bold = formatOf(document, QStringLiteral("Centred"));
        QCOMPARE(bold.fontWeight(), int(QFont::Bold));
        QCOMPARE(families(bold), QStringList{QStringLiteral("Helvetica-Bold")});
        QCOMPARE(blockFormatOf(document, QStringLiteral("Centred")).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        QCOMPARE(formatOf(document, QStringLiteral("under")).underlineStyle(), QTextCharFormat::SingleUnderline);
        QVERIFY(!formatOf(document, QStringLiteral("under")).fontStrikeOut());
        QVERIFY(formatOf(document, QStringLiteral("struck")).fontStrikeOut());
        QCOMPARE(formatOf(document, QStringLiteral("struck")).underlineStyle(), QTextCharFormat::NoUnderline);
        QCOMPARE(formatOf(document, QStringLiteral("red marked")).foreground().color(), QColor(251, 2, 7));
        QVERIFY(!formatOf(document, QStringLiteral("red marked")).fontStrikeOut());
        QCOMPARE(formatOf(document, QStringLiteral("marked")).background().color(), QColor(255, 251, 0));

        const QTextCharFormat code = formatOf(document, QStringLiteral("code"));
        QCOMPARE(families(code), QStringList{QStringLiteral("Menlo-Regular")});
        QCOMPARE(code.fontPointSize(), 14.0);
        const QTextBlockFormat indented = blockFormatOf(document, QStringLiteral("code"));
        QCOMPARE(indented.leftMargin(), 48.0);
        QCOMPARE(indented.textIndent(), -24.0);
        QCOMPARE(indented.rightMargin(), 24.0);
        QCOMPARE(indented.bottomMargin(), 8.0);
        QVERIFY(indented.tabPositions().isEmpty()); // \pard dropped the tab stops

        QVERIFY(formatOf(document, QStringLiteral("Italic")).fontItalic());
        QVERIFY(formatOf(document, QStringLiteral("here")).fontItalic());
        const QTextBlockFormat justified = blockFormatOf(document, QStringLiteral("Italic"));
        QCOMPARE(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        QCOMPARE(justified.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(justified.lineHeight(), 120.0);
    }

    void wordProcessor()
    {
        QTextDocument document;
        READ(document, fixture(QStringLiteral("word.rtf")));

        // No header, footnote, hidden text, picture, object, field instruction or document information.
        QCOMPARE(blockTexts(document), (QStringList{
                                           QStringLiteral("Justified bold and red italic, “quoted” and „Anführung“. "),
                                           QStringLiteral("See a link\tthen code\u2028second line"),
                                           QStringLiteral("cell one\tcell two"),
                                           QStringLiteral("Last € \uf020"),
                                           QString(),
                                       }));

        const QTextBlockFormat first = blockFormatOf(document, QStringLiteral("Justified"));
        QCOMPARE(first.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        QCOMPARE(first.leftMargin(), 48.0);
        QCOMPARE(first.rightMargin(), 24.0);
        QCOMPARE(first.bottomMargin(), 160.0 / 15);
        QCOMPARE(first.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(first.lineHeight(), 259 * 100.0 / 240);

        const QTextCharFormat body = formatOf(document, QStringLiteral("Justified"));
        QCOMPARE(families(body), QStringList{QStringLiteral("Calibri")});
        QCOMPARE(body.fontPointSize(), 11.0);
        QCOMPARE(body.fontWeight(), int(QFont::Normal));
        QCOMPARE(formatOf(document, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatOf(document, QStringLiteral(" and")).fontWeight(), int(QFont::Normal));
        QVERIFY(formatOf(document, QStringLiteral("red italic")).fontItalic());
        QCOMPARE(formatOf(document, QStringLiteral("red italic")).foreground().color(), QColor(255, 0, 0));

        const QTextCharFormat link = formatOf(document, QStringLiteral("a link"));
        QCOMPARE(link.underlineStyle(), QTextCharFormat::SingleUnderline);
        QCOMPARE(link.foreground().color(), QColor(5, 99, 193));
        const QTextCharFormat code = formatOf(document, QStringLiteral("code"));
        QCOMPARE(families(code), QStringList{QStringLiteral("Courier New")});
        QCOMPARE(code.fontPointSize(), 10.0);
        QCOMPARE(code.background().color(), QColor(255, 255, 0));

        const QTextBlockFormat second = blockFormatOf(document, QStringLiteral("See"));
        QCOMPARE(second.topMargin(), 16.0);
        QCOMPARE(second.tabPositions().size(), 2);
        QCOMPARE(second.tabPositions().at(0).type, QTextOption::LeftTab);
        QCOMPARE(second.tabPositions().at(1).type, QTextOption::RightTab);
        QCOMPARE(second.tabPositions().at(1).position, 8640.0 / 15);
    }

    void officeSuite()
    {
        QTextDocument document;
        READ(document, fixture(QStringLiteral("libreoffice.rtf")));

        QCOMPARE(blockTexts(document), (QStringList{
                                           QStringLiteral("Heading"),
                                           QStringLiteral("Hanging\tleft\tright"),
                                           QStringLiteral("Red on yellow and 我们 Straße up down"),
                                           QString(),
                                           QString(),
                                       }));

        const QTextCharFormat heading = formatOf(document, QStringLiteral("Heading"));
        QCOMPARE(heading.fontWeight(), int(QFont::Bold));
        QCOMPARE(heading.fontPointSize(), 14.0);
        QCOMPARE(families(heading), QStringList{QStringLiteral("Arial")});
        const QTextBlockFormat headingBlock = blockFormatOf(document, QStringLiteral("Heading"));
        QCOMPARE(headingBlock.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(headingBlock.topMargin(), 16.0);
        QCOMPARE(headingBlock.bottomMargin(), 8.0);

        const QTextBlockFormat hanging = blockFormatOf(document, QStringLiteral("Hanging"));
        QCOMPARE(hanging.leftMargin(), 567.0 / 15);
        QCOMPARE(hanging.textIndent(), -567.0 / 15);
        QCOMPARE(tabPositions(hanging), (QList<qreal>{2268.0 / 15, 4535.0 / 15}));
        QCOMPARE(hanging.tabPositions().at(1).type, QTextOption::RightTab);
        QCOMPARE(families(formatOf(document, QStringLiteral("Hanging"))), QStringList{QStringLiteral("DejaVu Sans")});

        const QTextCharFormat red = formatOf(document, QStringLiteral("Red"));
        QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(red.background().color(), QColor(255, 255, 0));
        QCOMPARE(formatOf(document, QStringLiteral(" and")).background().style(), Qt::NoBrush);
        QCOMPARE(families(formatOf(document, QStringLiteral("我们"))), QStringList{QStringLiteral("Noto Sans CJK SC")});
        QVERIFY(formatOf(document, QStringLiteral("Straße")).fontItalic());
        QCOMPARE(formatOf(document, QStringLiteral("up")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
        QCOMPARE(formatOf(document, QStringLiteral("down")).verticalAlignment(), QTextCharFormat::AlignSubScript);
        QVERIFY(formatOf(document, QStringLiteral("down")).fontStrikeOut());
        QCOMPARE(blockFormatOf(document, QStringLiteral("Red")).lineHeight(), 150.0);
    }

    void editorWithCodePage1251()
    {
        QTextDocument document;
        READ(document, fixture(QStringLiteral("wordpad-1251.rtf")));

        QCOMPARE(blockTexts(document), (QStringList{
                                           QStringLiteral("Привет, мир!"),
                                           QStringLiteral("αβγ Цайл"),
                                           QStringLiteral("Конец"),
                                           QString(),
                                       }));
        QCOMPARE(formatOf(document, QStringLiteral("мир")).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatOf(document, QStringLiteral("!")).fontWeight(), int(QFont::Normal));
        QCOMPARE(formatOf(document, QStringLiteral("αβγ")).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(families(formatOf(document, QStringLiteral("αβγ"))), QStringList{QStringLiteral("Calibri Greek")});
        QCOMPARE(formatOf(document, QStringLiteral("Цайл")).foreground().color(), QColor(0, 77, 187));
        QVERIFY(formatOf(document, QStringLiteral("Конец")).fontItalic());
        QCOMPARE(blockFormatOf(document, QStringLiteral("Конец")).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(blockFormatOf(document, QStringLiteral("Привет")).bottomMargin(), 200.0 / 15);
    }

    void listsOfOtherWriters_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("styles"); // 0: no list
        QTest::addColumn<QList<int>>("indents");

        const int disc = QTextListFormat::ListDisc;
        const int decimal = QTextListFormat::ListDecimal;
        QTest::newRow("older numbering with its number as text")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}one\\par"
                          "{\\pntext\\f0 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}two\\par\\pard after}")
            << QStringList{u"one"_qs, u"two"_qs, u"after"_qs} << QList<int>{decimal, decimal, 0} << QList<int>{1, 1, 0};
        QTest::newRow("bullets of an office suite")
            << QByteArray("{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid1}}"
                          "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                          "\\pard\\ls1\\ilvl0{\\listtext\\pard\\plain \\u8226 ?\\tab}item\\par"
                          "\\pard\\ls1\\ilvl1{\\listtext\\pard\\plain \\u8226 ?\\tab}deeper\\par\\pard plain}")
            << QStringList{u"item"_qs, u"deeper"_qs, u"plain"_qs} << QList<int>{disc, disc, 0} << QList<int>{1, 2, 0};
        QTest::newRow("numbers shown by the items' text")
            << QByteArray("{\\rtf1\\pard\\ls2\\ilvl0{\\listtext 1.\\tab}first\\par{\\listtext 2.\\tab}\\pard\\ls2\\ilvl0 second\\par"
                          "\\pard\\ls3\\ilvl1{\\listtext\\pard\\plain ii)\\tab}roman\\par\\pard\\ls4{\\listtext o\\tab}circle}")
            << QStringList{u"first"_qs, u"second"_qs, u"roman"_qs, u"circle"_qs}
            << QList<int>{decimal, decimal, int(QTextListFormat::ListLowerRoman), int(QTextListFormat::ListCircle)} << QList<int>{1, 1, 2, 1};
        QTest::newRow("outline level")
            << QByteArray("{\\rtf1{\\*\\pn\\pnlvl3\\pnucrm}heading}") << QStringList{u"heading"_qs} << QList<int>{int(QTextListFormat::ListUpperRoman)}
            << QList<int>{3};
        QTest::newRow("numbering in an ignored place changes nothing")
            << QByteArray("{\\rtf1{\\*\\unknown{\\*\\pn\\pnlvlblt}}text}") << QStringList{u"text"_qs} << QList<int>{0} << QList<int>{0};
        QTest::newRow("levels beyond nine")
            << QByteArray("{\\rtf1\\ilvl40{\\*\\pn\\pnlvlblt{\\pntxtb x}}deep}") << QStringList{u"deep"_qs} << QList<int>{disc} << QList<int>{9};
    }

    void listsOfOtherWriters()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, styles);
        QFETCH(QList<int>, indents);

        QTextDocument document;
        READ(document, rtf);
        QCOMPARE(blockTexts(document), texts);
        QList<int> readStyles;
        QList<int> readIndents;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextList* list = block.textList();
            readStyles << (list ? int(list->format().style()) : 0);
            readIndents << (list ? list->format().indent() : 0);
        }
        QCOMPARE(readStyles, styles);
        QCOMPARE(readIndents, indents);
    }

    void codePages_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");

        QTest::newRow("1250") << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8\\'f8}") << QStringLiteral("Ščř");
        QTest::newRow("1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1\\'e2}") << QStringLiteral("Абв");
        QTest::newRow("1252") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'e9\\'80\\'85\\'9f}") << QStringLiteral("é€…Ÿ");
        QTest::newRow("1253") << QByteArray("{\\rtf1\\ansi\\ansicpg1253 \\'c1\\'e2\\'e3}") << QStringLiteral("Αβγ");
        QTest::newRow("1254") << QByteArray("{\\rtf1\\ansi\\ansicpg1254 \\'d0\\'fe\\'fd}") << QStringLiteral("Ğşı");
        QTest::newRow("1255") << QByteArray("{\\rtf1\\ansi\\ansicpg1255 \\'f9\\'ec\\'e5\\'ed}") << QStringLiteral("שלום");
        QTest::newRow("1256") << QByteArray("{\\rtf1\\ansi\\ansicpg1256 \\'e3\\'d1\\'cd\\'c8\\'c7}") << QStringLiteral("مرحبا");
        QTest::newRow("1257") << QByteArray("{\\rtf1\\ansi\\ansicpg1257 \\'c0\\'e8\\'fe}") << QStringLiteral("Ąčž");
        QTest::newRow("1258") << QByteArray("{\\rtf1\\ansi\\ansicpg1258 \\'c3\\'e3\\'f5}") << QStringLiteral("Ăăơ");
        QTest::newRow("437") << QByteArray("{\\rtf1\\pc \\'82\\'9b\\'e1}") << QStringLiteral("é¢ß");
        QTest::newRow("850") << QByteArray("{\\rtf1\\pca \\'9b\\'e1\\'a0}") << QStringLiteral("øßá");
        QTest::newRow("437 as ansicpg") << QByteArray("{\\rtf1\\ansi\\ansicpg437 \\'82}") << QStringLiteral("é");
        QTest::newRow("Mac Roman") << QByteArray("{\\rtf1\\mac \\'8e\\'a5\\'d2}") << QStringLiteral("é•“");
        QTest::newRow("Mac Roman as ansicpg") << QByteArray("{\\rtf1\\ansi\\ansicpg10000 \\'8a}") << QStringLiteral("ä");
        QTest::newRow("Shift JIS pairs") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'8b\\'4c}") << QStringLiteral("日記");
        QTest::newRow("UTF-8 code page") << QByteArray("{\\rtf1\\ansi\\ansicpg65001 \\'c3\\'a9t\\'c3\\'a9}") << QStringLiteral("été");
        QTest::newRow("raw 8-bit text") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}") << QStringLiteral("При");
        QTest::newRow("unknown code page reads as Windows Latin 1") << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9\\'80}") << QStringLiteral("é€");
        QTest::newRow("undefined byte after a held-back character") << QByteArray("{\\rtf1\\ansi\\ansicpg1255 \\'f9\\'ff\\'ec}") << QStringLiteral("ש\ufffdל");
        QTest::newRow("undefined byte") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 a\\'81b}") << QStringLiteral("a\ufffdb");
        QTest::newRow("font character set over the document's")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}}\\f0\\'e9\\f1\\'e9\\f0\\'e9}") << QStringLiteral("éйé");
        QTest::newRow("font code page") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg1253 G;}}\\f0\\'e1}") << QStringLiteral("α");
        QTest::newRow("default font's character set") << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fcharset161 G;}}\\'e1\\plain\\'e2}") << QStringLiteral("αβ");
        QTest::newRow("platform editor with a Cyrillic code page")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251\\cocoartf1038{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\\f0\\fs24 \\'cf\\'f0\\'e8}") << QStringLiteral("При");
    }

    void codePages()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QCOMPARE(plainText(rtf), text);
    }

    void textAndItsEscapes_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");

        QTest::newRow("escaped characters") << QByteArray("{\\rtf1 a\\\\b\\{c\\}d}") << QStringLiteral("a\\b{c}d");
        QTest::newRow("space ends a control word") << QByteArray("{\\rtf1\\b  two}") << QStringLiteral(" two");
        QTest::newRow("line breaks in the source mean nothing") << QByteArray("{\\rtf1 one\r\ntwo\nthree}") << QStringLiteral("onetwothree");
        QTest::newRow("backslash and line break is a paragraph") << QByteArray("{\\rtf1 one\\\ntwo\\\r\nthree}") << QStringLiteral("one\u2029two\u2029three");
        QTest::newRow("par, line and tab") << QByteArray("{\\rtf1 a\\par b\\line c\\tab d}") << QStringLiteral("a\u2029b\u2028c\td");
        QTest::newRow("named characters") << QByteArray("{\\rtf1 \\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\endash\\emdash\\~\\-\\_}")
                                          << QStringLiteral("‘’“”•–—\u00a0\u00ad\u2011");
        QTest::newRow("unicode with one fallback") << QByteArray("{\\rtf1 caf\\u233?!}") << QStringLiteral("café!");
        QTest::newRow("unicode with hex fallback") << QByteArray("{\\rtf1 \\u8364\\'80 euro}") << QStringLiteral("€ euro");
        QTest::newRow("uc0 has no fallback") << QByteArray("{\\rtf1\\uc0 \\u8364 x}") << QStringLiteral("€x");
        QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2 \\u25105\\'ce\\'d2x}") << QStringLiteral("我x");
        QTest::newRow("fallback counts control words") << QByteArray("{\\rtf1\\uc2 \\u8212\\endash-x}") << QStringLiteral("—x");
        QTest::newRow("group ends the fallback") << QByteArray("{\\rtf1\\uc3 {\\u233?}x}") << QStringLiteral("éx");
        QTest::newRow("uc belongs to its group") << QByteArray("{\\rtf1{\\uc0 \\u233}\\u233?x}") << QStringLiteral("ééx");
        QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-3913?\\u-10179?\\u-8704?}") << QStringLiteral("\uf0b7😀");
        QTest::newRow("unicode beyond 16 bits") << QByteArray("{\\rtf1 \\u70000?x}") << QStringLiteral("\ufffdx");
        QTest::newRow("lone surrogate") << QByteArray("{\\rtf1 \\u-10179?x}") << QStringLiteral("\ufffdx");
        QTest::newRow("paragraph separator character") << QByteArray("{\\rtf1 a\\u8233?b}") << QStringLiteral("a\u2029b");
        QTest::newRow("control characters dropped") << QByteArray("{\\rtf1 a\\'00\\'07\\u65532?\\u64976?\\'09b}") << QStringLiteral("a\tb");
        QTest::newRow("unknown words ignored") << QByteArray("{\\rtf1\\nosuchword12 \\zzz a\\qqq-5 b}") << QStringLiteral("ab");
        QTest::newRow("unknown symbols ignored") << QByteArray("{\\rtf1 a\\|\\:b}") << QStringLiteral("ab");
        QTest::newRow("broken hex escape") << QByteArray("{\\rtf1 a\\'zzb}") << QStringLiteral("azzb");
        QTest::newRow("unknown starred destination") << QByteArray("{\\rtf1 a{\\*\\unknown b{c}d}e}") << QStringLiteral("ae");
        QTest::newRow("skipped destinations")
            << QByteArray("{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s1 Heading;}}{\\*\\listtable{\\list x}}{\\header h}{\\footer f}{\\pict 0a0b}"
                          "{\\object{\\result r}}a{\\footnote n}b}")
            << QStringLiteral("ab");
        QTest::newRow("field keeps its result") << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}}") << QStringLiteral("shown");
        QTest::newRow("old field instruction") << QByteArray("{\\rtf1{\\field{\\fldinst PAGE}{\\fldrslt 3}}}") << QStringLiteral("3");
        QTest::newRow("list numbers are the list's") << QByteArray("{\\rtf1{\\listtext\\tab 1.\\tab}Item{\\*\\pn\\pnlvlbody{\\pntxta .}}}") << QStringLiteral("Item");
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a{\\pict\\bin5 }\\{{\\}b}") << QStringLiteral("ab");
        QTest::newRow("binary data in text skipped") << QByteArray("{\\rtf1 a\\bin3 xyzb}") << QStringLiteral("ab");
        QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d\\v e\\plain f}") << QStringLiteral("abdf");
        QTest::newRow("cells and rows") << QByteArray("{\\rtf1\\trowd\\cellx100\\cellx200 a\\cell b\\cell\\row\\trowd c\\cell\\cell d\\cell\\row after}")
                                        << QStringLiteral("a\tb\u2029c\t\td\u2029after");
        QTest::newRow("nested cells") << QByteArray("{\\rtf1 x\\nestcell y\\nestcell{\\*\\nesttableprops\\nestrow}\\nestrow z}") << QStringLiteral("x\ty\u2029z");
        QTest::newRow("page and section breaks") << QByteArray("{\\rtf1 a\\page b\\sect c}") << QStringLiteral("a\u2029b\u2029c");
        QTest::newRow("trailing data after the document") << QByteArray("{\\rtf1 a}\r\n\0\0 junk", 15) << QStringLiteral("a");
        QTest::newRow("blanks before the document") << QByteArray("\r\n \t{\\rtf1 a}") << QStringLiteral("a");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\\rtf1 a}") << QStringLiteral("a");
        QTest::newRow("no version number") << QByteArray("{\\rtf a}") << QStringLiteral("a");
    }

    void textAndItsEscapes()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QCOMPARE(plainText(rtf), text);
    }

    void formattingSwitches()
    {
        QTextDocument document;
        READ(document,
             QByteArray("{\\rtf1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}{\\colortbl;\\red1\\green2\\blue3;\\red200\\green100\\blue0;}"
                        "\\b\\i\\ul\\strike\\f1\\fs30\\cf1\\cb2 ALL\\b0\\i0\\ul0\\strike0 OFF"
                        "\\plain PLAIN{\\b\\ulwave GROUPED}AFTER\\ul ULON\\ulnone ULOFF\\highlight2 HIGH\\highlight0 LOW"
                        "\\cf2 FG\\cf0 NOFG\\f7 UNKNOWNFONT\\fs0 NOSIZE}"));
        const QTextCharFormat all = formatOf(document, QStringLiteral("ALL"));
        QCOMPARE(all.fontWeight(), int(QFont::Bold));
        QVERIFY(all.fontItalic());
        QCOMPARE(all.underlineStyle(), QTextCharFormat::SingleUnderline);
        QVERIFY(all.fontStrikeOut());
        QCOMPARE(families(all), QStringList{QStringLiteral("Beta")});
        QCOMPARE(all.fontPointSize(), 15.0);
        QCOMPARE(all.foreground().color(), QColor(1, 2, 3));
        QCOMPARE(all.background().color(), QColor(200, 100, 0));

        const QTextCharFormat off = formatOf(document, QStringLiteral("OFF"));
        QCOMPARE(off.fontWeight(), int(QFont::Normal));
        QVERIFY(!off.fontItalic());
        QCOMPARE(off.underlineStyle(), QTextCharFormat::NoUnderline);
        QVERIFY(!off.fontStrikeOut());
        QCOMPARE(off.foreground().color(), QColor(1, 2, 3));
        QCOMPARE(families(off), QStringList{QStringLiteral("Beta")});

        const QString plain = richtextprobe::describe(QTextCharFormat());
        QCOMPARE(richtextprobe::describe(formatOf(document, QStringLiteral("PLAIN"))), plain);
        QCOMPARE(formatOf(document, QStringLiteral("GROUPED")).underlineStyle(), QTextCharFormat::WaveUnderline);
        QCOMPARE(formatOf(document, QStringLiteral("GROUPED")).fontWeight(), int(QFont::Bold));
        QCOMPARE(richtextprobe::describe(formatOf(document, QStringLiteral("AFTER"))), plain);
        QCOMPARE(formatOf(document, QStringLiteral("ULON")).underlineStyle(), QTextCharFormat::SingleUnderline);
        QCOMPARE(formatOf(document, QStringLiteral("ULOFF")).underlineStyle(), QTextCharFormat::NoUnderline);
        QCOMPARE(formatOf(document, QStringLiteral("HIGH")).background().color(), QColor(200, 100, 0));
        QCOMPARE(formatOf(document, QStringLiteral("LOW")).background().style(), Qt::NoBrush);
        QCOMPARE(formatOf(document, QStringLiteral("FG")).foreground().color(), QColor(200, 100, 0));
        QCOMPARE(formatOf(document, QStringLiteral("NOFG")).foreground().style(), Qt::NoBrush);
        QVERIFY(families(formatOf(document, QStringLiteral("UNKNOWNFONT"))).isEmpty());
        QVERIFY(!formatOf(document, QStringLiteral("NOSIZE")).hasProperty(QTextFormat::FontPointSize));
    }

    void fontNamesAreCleaned()
    {
        QTextDocument document;
        READ(document, QByteArray("{\\rtf1{\\fonttbl{\\f0\\'01 Odd\\tab Name\\line ;}{\\f1 \\'02;}{\\f2 Fine}{\\f3\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}}\\f0 a\\f1 b\\f2 c\\f3 d}"));
        QCOMPARE(families(formatOf(document, QStringLiteral("a"))), QStringList{QStringLiteral("OddName")});
        QVERIFY(families(formatOf(document, QStringLiteral("b"))).isEmpty());
        QCOMPARE(families(formatOf(document, QStringLiteral("c"))), QStringList{QStringLiteral("Fine")}); // no closing semicolon
        QCOMPARE(families(formatOf(document, QStringLiteral("d"))), QStringList{QStringLiteral("Ариал")}); // in its own character set
    }

    void paragraphFormatsBelongToTheParagraphMark()
    {
        QTextDocument document;
        READ(document, QByteArray("{\\rtf1\\pard\\qc\\li300\\tx600 centred\\par still centred\\par\\pard plain\\par{\\qr grouped right\\par}left again}"));
        QCOMPARE(blockTexts(document), (QStringList{QStringLiteral("centred"), QStringLiteral("still centred"), QStringLiteral("plain"),
                                                    QStringLiteral("grouped right"), QStringLiteral("left again")}));
        const QTextBlockFormat centred = blockFormatOf(document, QStringLiteral("still centred"));
        QCOMPARE(centred.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(centred.leftMargin(), 20.0);
        QCOMPARE(tabPositions(centred), QList<qreal>{40.0});
        QCOMPARE(blockFormatOf(document, QStringLiteral("plain")).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(blockFormatOf(document, QStringLiteral("grouped right")).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(blockFormatOf(document, QStringLiteral("left again")).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }

    void outlandishValuesAreBounded()
    {
        QTextDocument document;
        READ(document, QByteArray("{\\rtf1{\\colortbl;\\red999\\green-5\\blue300;}\\li2000000000\\fi-2000000000\\sb-50\\fs99999\\cf1 big\\cf9 x\\cf-1 y}"));
        const QTextBlockFormat block = blockFormatOf(document, QStringLiteral("big"));
        QCOMPARE(block.leftMargin(), 31680.0 / 15);
        QCOMPARE(block.textIndent(), -31680.0 / 15);
        QCOMPARE(block.topMargin(), 0.0);
        QCOMPARE(formatOf(document, QStringLiteral("big")).fontPointSize(), 1638.0);
        QCOMPARE(formatOf(document, QStringLiteral("big")).foreground().color(), QColor(255, 0, 255));
        QCOMPARE(formatOf(document, QStringLiteral("x")).foreground().style(), Qt::NoBrush);
        QCOMPARE(formatOf(document, QStringLiteral("y")).foreground().style(), Qt::NoBrush);

        QString tabs;
        for (int i = 0; i < 500; ++i)
            tabs += QStringLiteral("\\tx%1").arg(i * 10);
        READ(document, QStringLiteral("{\\rtf1 %1 tabs}").arg(tabs).toLatin1());
        QCOMPARE(blockFormatOf(document, QStringLiteral("tabs")).tabPositions().size(), 64);
    }

    void nestingUpToTheLimitIsRead()
    {
        const int depth = RtfReader::MaximumNestingDepth;
        const QByteArray rtf = "{\\rtf1" + QByteArray(depth - 1, '{') + "deep" + QByteArray(depth - 1, '}') + "}";
        QCOMPARE(plainText(rtf), QStringLiteral("deep"));
    }
};

LORVENDALE_TEST_MAIN(RtfReaderTest)
#include "tst_rtfreader.moc"
