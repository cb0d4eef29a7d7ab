#include "RichTextProbe.h"
#include "support/TestEnvironment.h"

#include "platform/appkit/RtfReader.h"
#include "platform/appkit/RtfWriter.h"

#include <QApplication>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

using appkit::RtfReader;
using appkit::RtfWriter;

namespace {

struct Span {
    QString text;
    QTextCharFormat format;
};

struct Paragraph {
    QList<Span> spans;
    QTextBlockFormat format;
    QTextCharFormat mark;
};

using Recipe = QList<Paragraph>;

void build(QTextDocument& document, const Recipe& recipe)
{
    QTextCursor cursor(&document);
    bool first = true;
    for (const Paragraph& paragraph : recipe) {
        if (first) {
            cursor.setBlockFormat(paragraph.format);
            cursor.setBlockCharFormat(paragraph.mark);
            first = false;
        } else {
            cursor.insertBlock(paragraph.format, paragraph.mark);
        }
        for (const Span& span : paragraph.spans)
            cursor.insertText(span.text, span.format);
    }
}

Paragraph text(const QString& text, const QTextCharFormat& format = {})
{
    return {{{text, format}}, {}, {}};
}

Paragraph block(const QString& text, const QTextBlockFormat& format)
{
    return {{{text, {}}}, format, {}};
}

template<typename Setter>
QTextCharFormat character(Setter set)
{
    QTextCharFormat format;
    set(format);
    return format;
}

template<typename Setter>
QTextBlockFormat paragraph(Setter set)
{
    QTextBlockFormat format;
    set(format);
    return format;
}

QTextCharFormat underlined(QTextCharFormat::UnderlineStyle style)
{
    return character([style](QTextCharFormat& f) { f.setUnderlineStyle(style); });
}

QTextBlockFormat lineHeight(qreal height, QTextBlockFormat::LineHeightTypes type)
{
    return paragraph([=](QTextBlockFormat& f) { f.setLineHeight(height, type); });
}

QTextBlockFormat tabs(const QList<QTextOption::Tab>& positions)
{
    return paragraph([&](QTextBlockFormat& f) { f.setTabPositions(positions); });
}

// One paragraph of a document with lists: its text and the list it belongs to (-1: none), with
// that list's marking and nesting.
struct Item {
    QString text;
    int list = -1;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int indent = 1;
};

using ListRecipe = QList<Item>;

void build(QTextDocument& document, const ListRecipe& recipe)
{
    QTextCursor cursor(&document);
    QHash<int, QTextList*> lists;
    bool first = true;
    for (const Item& item : recipe) {
        if (!first)
            cursor.insertBlock(QTextBlockFormat());
        first = false;
        cursor.insertText(item.text);
        if (item.list < 0)
            continue;
        if (QTextList* list = lists.value(item.list)) {
            list->add(cursor.block());
        } else {
            QTextListFormat format;
            format.setStyle(item.style);
            format.setIndent(item.indent);
            lists.insert(item.list, cursor.createList(format));
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Recipe)
Q_DECLARE_METATYPE(ListRecipe)

class RtfRoundTripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentsComeBackAsTheyWere_data()
    {
        QTest::addColumn<Recipe>("recipe");

        const auto bold = character([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
        const auto italic = character([](QTextCharFormat& f) { f.setFontItalic(true); });
        const auto large = character([](QTextCharFormat& f) { f.setFontPointSize(18); });

        QTest::newRow("empty") << Recipe{};
        QTest::newRow("one blank") << Recipe{text(QStringLiteral(" "))};
        QTest::newRow("blanks around text") << Recipe{text(QStringLiteral("  two  spaces  "))};
        QTest::newRow("characters of rich text") << Recipe{text(QStringLiteral("a\\b{c}d;e?f 1-2"))};
        QTest::newRow("tab and line break") << Recipe{text(QStringLiteral("name\tvalue\x2028next line"))};
        QTest::newRow("text after a control word") << Recipe{{{{QStringLiteral("x"), bold}, {QStringLiteral("1 2"), {}}}, {}, {}}};

        QTest::newRow("bold") << Recipe{text(QStringLiteral("bold"), bold)};
        QTest::newRow("italic") << Recipe{text(QStringLiteral("italic"), italic)};
        QTest::newRow("underline") << Recipe{text(QStringLiteral("under"), underlined(QTextCharFormat::SingleUnderline))};
        QTest::newRow("wave underline") << Recipe{text(QStringLiteral("wave"), underlined(QTextCharFormat::WaveUnderline))};
        QTest::newRow("dashed underline") << Recipe{text(QStringLiteral("dash"), underlined(QTextCharFormat::DashUnderline))};
        QTest::newRow("dotted underline") << Recipe{text(QStringLiteral("dot"), underlined(QTextCharFormat::DotLine))};
        QTest::newRow("strike-through") << Recipe{text(QStringLiteral("gone"), character([](QTextCharFormat& f) { f.setFontStrikeOut(true); }))};
        QTest::newRow("superscript") << Recipe{text(QStringLiteral("2"), character([](QTextCharFormat& f) {
                                            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                                        }))};
        QTest::newRow("subscript") << Recipe{text(QStringLiteral("2"), character([](QTextCharFormat& f) {
                                          f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                                      }))};
        QTest::newRow("size") << Recipe{text(QStringLiteral("large"), large)};
        QTest::newRow("half-point size") << Recipe{text(QStringLiteral("small"), character([](QTextCharFormat& f) { f.setFontPointSize(10.5); }))};
        QTest::newRow("family") << Recipe{text(QStringLiteral("serif"), character([](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("DejaVu Serif")}); }))};
        QTest::newRow("family with odd characters")
            << Recipe{text(QStringLiteral("odd"), character([](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Schrift; Ä {x}")}); }))};
        QTest::newRow("foreground") << Recipe{text(QStringLiteral("red"), character([](QTextCharFormat& f) { f.setForeground(QColor(200, 10, 20)); }))};
        QTest::newRow("highlight") << Recipe{text(QStringLiteral("marked"), character([](QTextCharFormat& f) { f.setBackground(QColor(Qt::yellow)); }))};

        QTest::newRow("mixed in one run") << Recipe{text(QStringLiteral("all"), character([](QTextCharFormat& f) {
                                                 f.setFontWeight(QFont::Bold);
                                                 f.setFontItalic(true);
                                                 f.setFontUnderline(true);
                                                 f.setFontStrikeOut(true);
                                                 f.setFontPointSize(9);
                                                 f.setFontFamilies({QStringLiteral("Courier")});
                                                 f.setForeground(QColor(0, 0, 255));
                                                 f.setBackground(QColor(0, 255, 0));
                                             }))};
        QTest::newRow("runs side by side") << Recipe{{{{QStringLiteral("plain "), {}},
                                                       {QStringLiteral("bold "), bold},
                                                       {QStringLiteral("italic "), italic},
                                                       {QStringLiteral("large"), large},
                                                       {QStringLiteral(" plain again"), {}}},
                                                      {},
                                                      {}}};
        QTest::newRow("shared colours and fonts")
            << Recipe{text(QStringLiteral("one"), character([](QTextCharFormat& f) { f.setForeground(QColor(Qt::red)); })),
                      text(QStringLiteral("two"), character([](QTextCharFormat& f) {
                               f.setForeground(QColor(Qt::red));
                               f.setBackground(QColor(Qt::red));
                           }))};

        QTest::newRow("centred") << Recipe{block(QStringLiteral("middle"), paragraph([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); }))};
        QTest::newRow("right") << Recipe{block(QStringLiteral("right"), paragraph([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); }))};
        QTest::newRow("justified") << Recipe{block(QStringLiteral("even"), paragraph([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); }))};
        QTest::newRow("indents") << Recipe{block(QStringLiteral("indented"), paragraph([](QTextBlockFormat& f) {
                                        f.setLeftMargin(48);
                                        f.setRightMargin(24);
                                        f.setTextIndent(-16);
                                    }))};
        QTest::newRow("first line") << Recipe{block(QStringLiteral("first"), paragraph([](QTextBlockFormat& f) { f.setTextIndent(30); }))};
        QTest::newRow("spacing") << Recipe{block(QStringLiteral("spaced"), paragraph([](QTextBlockFormat& f) {
                                        f.setTopMargin(12);
                                        f.setBottomMargin(6);
                                    }))};
        QTest::newRow("proportional lines") << Recipe{block(QStringLiteral("airy"), lineHeight(150, QTextBlockFormat::ProportionalHeight))};
        QTest::newRow("fixed lines") << Recipe{block(QStringLiteral("fixed"), lineHeight(20, QTextBlockFormat::FixedHeight))};
        QTest::newRow("minimum lines") << Recipe{block(QStringLiteral("at least"), lineHeight(18, QTextBlockFormat::MinimumHeight))};
        QTest::newRow("tab stops") << Recipe{block(QStringLiteral("a\tb\tc\td"), tabs({QTextOption::Tab(40, QTextOption::LeftTab),
                                                                                    QTextOption::Tab(120, QTextOption::CenterTab),
                                                                                    QTextOption::Tab(200, QTextOption::RightTab),
                                                                                    QTextOption::Tab(280, QTextOption::DelimiterTab, u'.')}))};

        QTest::newRow("paragraphs") << Recipe{text(QStringLiteral("first")), text(QStringLiteral("second")), text(QStringLiteral("third"))};
        QTest::newRow("empty paragraphs keep their mark")
            << Recipe{text(QStringLiteral("before")), Paragraph{{}, {}, large}, Paragraph{{}, {}, bold}, text(QStringLiteral("after"))};
        QTest::newRow("mark differs from the text") << Recipe{Paragraph{{{QStringLiteral("text"), bold}}, {}, italic}, text(QStringLiteral("next"))};
        QTest::newRow("ends with an empty paragraph") << Recipe{text(QStringLiteral("last line")), Paragraph{}};
        QTest::newRow("formats per paragraph")
            << Recipe{block(QStringLiteral("centred"), paragraph([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); })),
                      text(QStringLiteral("plain")),
                      block(QStringLiteral("right"), paragraph([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); }))};

        QTest::newRow("accents") << Recipe{text(QStringLiteral("Grüße, déjà vu, ñ, ß, € – “quoted”"))};
        QTest::newRow("cyrillic and greek") << Recipe{text(QStringLiteral("Привет, мир. Καλημέρα."))};
        QTest::newRow("east asian") << Recipe{text(QStringLiteral("日記を書く。일기. 日记"))};
        QTest::newRow("right to left") << Recipe{text(QStringLiteral("שלום עולם مرحبا"))};
        QTest::newRow("outside the basic plane") << Recipe{text(QStringLiteral("emoji 😀, music 𝄞, ancient 𐍈"))};
        QTest::newRow("high code units") << Recipe{text(QStringLiteral("\u00a0\u00ad\u2011\uffe5\uff01\ufb01"))};
        QTest::newRow("formatted non-ASCII") << Recipe{text(QStringLiteral("ÄÖÜ 😀"), bold), text(QStringLiteral("日本"), large)};
        QTest::newRow("long text") << Recipe{text(QString(20000, u'x') + QStringLiteral(" end"))};
    }

    void documentsComeBackAsTheyWere()
    {
        QFETCH(Recipe, recipe);
        QTextDocument original;
        build(original, recipe);

        const QByteArray rtf = RtfWriter::write(original);
        QTextDocument read;
        QString why;
        QVERIFY2(RtfReader::read(rtf, read, &why), qPrintable(why));

        QCOMPARE(read.toRawText(), original.toRawText());
        QCOMPARE(richtextprobe::describe(read), richtextprobe::describe(original));
    }

    void listsComeBackAsTheyWere_data()
    {
        QTest::addColumn<ListRecipe>("recipe");
        const auto item = [](const QString& text, int list, QTextListFormat::Style style, int indent = 1) { return Item{text, list, style, indent}; };
        using F = QTextListFormat;

        QTest::newRow("bullets") << ListRecipe{item(u"milk"_qs, 0, F::ListDisc), item(u"bread"_qs, 0, F::ListDisc)};
        QTest::newRow("circles and squares") << ListRecipe{item(u"round"_qs, 0, F::ListCircle), {u"between"_qs}, item(u"square"_qs, 1, F::ListSquare)};
        QTest::newRow("numbers") << ListRecipe{item(u"first"_qs, 0, F::ListDecimal), item(u"second"_qs, 0, F::ListDecimal), item(u"third"_qs, 0, F::ListDecimal)};
        QTest::newRow("letters and roman numbers")
            << ListRecipe{item(u"a"_qs, 0, F::ListLowerAlpha), {u"-"_qs}, item(u"B"_qs, 1, F::ListUpperAlpha), {u"-"_qs},
                          item(u"iv"_qs, 2, F::ListLowerRoman), {u"-"_qs}, item(u"IX"_qs, 3, F::ListUpperRoman)};
        QTest::newRow("text before and after") << ListRecipe{{u"Today:"_qs}, item(u"walk"_qs, 0, F::ListDisc), item(u"read"_qs, 0, F::ListDisc), {u"That was all."_qs}};
        QTest::newRow("nested") << ListRecipe{item(u"outer"_qs, 0, F::ListDecimal), item(u"inner one"_qs, 1, F::ListDisc, 2),
                                              item(u"inner two"_qs, 1, F::ListDisc, 2), item(u"outer again"_qs, 0, F::ListDecimal)};
        QTest::newRow("numbering goes on after a nested list")
            << ListRecipe{item(u"1"_qs, 0, F::ListDecimal), item(u"1.a"_qs, 1, F::ListLowerAlpha, 2), item(u"2"_qs, 0, F::ListDecimal)};
        QTest::newRow("non-Latin items") << ListRecipe{item(u"Привет"_qs, 0, F::ListDisc), item(u"日記"_qs, 0, F::ListDisc), item(u"שלום"_qs, 0, F::ListDisc)};
        QTest::newRow("empty item") << ListRecipe{item(u"full"_qs, 0, F::ListDisc), item(QString(), 0, F::ListDisc)};
    }

    void listsComeBackAsTheyWere()
    {
        QFETCH(ListRecipe, recipe);
        QTextDocument original;
        build(original, recipe);

        QTextDocument read;
        QString why;
        QVERIFY2(RtfReader::read(RtfWriter::write(original), read, &why), qPrintable(why));

        QCOMPARE(read.toRawText(), original.toRawText());
        QCOMPARE(richtextprobe::describe(read), richtextprobe::describe(original));
    }

    void readingReplacesWhatTheDocumentHeld()
    {
        QTextDocument source;
        source.setPlainText(QStringLiteral("new"));
        QTextDocument target;
        target.setPlainText(QStringLiteral("old\ntext"));
        QVERIFY(RtfReader::read(RtfWriter::write(source), target));
        QCOMPARE(target.toPlainText(), QStringLiteral("new"));
    }

    void readingLeavesUndoAsItWas()
    {
        QTextDocument document;
        QVERIFY(document.isUndoRedoEnabled());
        QVERIFY(RtfReader::read(QByteArrayLiteral("{\\rtf1 text}"), document));
        QVERIFY(document.isUndoRedoEnabled());
        QVERIFY(!document.isUndoAvailable()); // reading is no edit the user could undo
    }

    void writingIsStable()
    {
        QTextDocument original;
        build(original, Recipe{text(QStringLiteral("Grüße 😀"), character([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); })),
                               block(QStringLiteral("right"), paragraph([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); }))});
        const QByteArray once = RtfWriter::write(original);
        QTextDocument read;
        read.setDefaultFont(original.defaultFont());
        QVERIFY(RtfReader::read(once, read));
        QCOMPARE(RtfWriter::write(read), once);
    }
};

LORVENDALE_TEST_MAIN(RtfRoundTripTest)
#include "tst_rtfroundtrip.moc"
