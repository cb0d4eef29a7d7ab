#include "RtfWriter.h"

#include "RtfParagraphs.h"

#include <QFont>
#include <QHash>
#include <QStringList>
#include <QTextDocument>

#include <optional>

namespace appkit {
namespace {

using rtf::CharacterStyle;
using rtf::ParagraphStyle;

// Writes control words and escaped text, with the space that ends a control word only where the
// text after it needs one.
class Emitter {
public:
    enum class Context { Text, TableEntry };

    void openGroup() { raw('{'); }
    void closeGroup() { raw('}'); }
    void endLine() { raw('\n'); }

    void word(const char* name)
    {
        m_out += '\\';
        m_out += name;
        m_wordOpen = true;
    }

    void word(const char* name, int parameter)
    {
        word(name);
        m_out += QByteArray::number(parameter);
    }

    void text(QStringView text, Context context = Context::Text)
    {
        for (const QChar c : text)
            character(c.unicode(), context);
    }

    QByteArray take() { return std::move(m_out); }

private:
    void raw(char c)
    {
        m_out += c;
        m_wordOpen = false;
    }

    void character(char16_t c, Context context)
    {
        switch (c) {
        case u'\\':
        case u'{':
        case u'}':
            raw('\\');
            raw(char(c));
            return;
        case u'\t':
            word("tab");
            return;
        case u'\n':
        case u'\r':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            word("line");
            return;
        case QChar::ObjectReplacementCharacter:
            return; // objects are not carried
        default:
            break;
        }
        if (c < 0x20 || (c >= 0xfdd0 && c <= 0xfdef))
            return;
        if (c < 0x7f && !(c == u';' && context == Context::TableEntry)) {
            if (m_wordOpen)
                raw(' ');
            raw(char(c));
            return;
        }
        // Unicode escapes take signed 16-bit numbers; "?" stands in for readers without Unicode.
        word("u", int(qint16(c)));
        raw('?');
    }

    QByteArray m_out;
    bool m_wordOpen = false;
};

// The font and colour tables: every family and colour the text uses, numbered in order of use.
class StyleTables {
public:
    explicit StyleTables(const QString& defaultFamily) { addFont(defaultFamily); }

    void add(const CharacterStyle& style)
    {
        if (!style.family.isEmpty())
            addFont(style.family);
        addColour(style.foreground);
        addColour(style.background);
    }

    int fontNumber(const QString& family) const { return m_fontNumbers.value(family); }
    // Colour 0 is the automatic colour.
    int colourNumber(const QColor& colour) const { return m_colourNumbers.value(colour.rgb()) + 1; }

    void write(Emitter& out) const
    {
        out.openGroup();
        out.word("fonttbl");
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            out.openGroup();
            out.word("f", int(i));
            out.word("fnil");
            out.word("fcharset", 0);
            out.text(m_fonts.at(i), Emitter::Context::TableEntry);
            out.text(u";");
            out.closeGroup();
        }
        out.closeGroup();
        out.endLine();
        out.openGroup();
        out.word("colortbl");
        out.text(u";");
        for (const QColor& colour : m_colours) {
            out.word("red", colour.red());
            out.word("green", colour.green());
            out.word("blue", colour.blue());
            out.text(u";");
        }
        out.closeGroup();
        out.endLine();
    }

private:
    void addFont(const QString& family)
    {
        if (m_fontNumbers.contains(family))
            return;
        m_fontNumbers.insert(family, int(m_fonts.size()));
        m_fonts.append(family);
    }

    void addColour(const QColor& colour)
    {
        if (!colour.isValid() || m_colourNumbers.contains(colour.rgb()))
            return;
        m_colourNumbers.insert(colour.rgb(), int(m_colours.size()));
        m_colours.append(colour);
    }

    QStringList m_fonts;
    QHash<QString, int> m_fontNumbers;
    QList<QColor> m_colours;
    QHash<QRgb, int> m_colourNumbers;
};

const char* underlineWord(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    case QTextCharFormat::DashUnderline:
        return "uldash";
    case QTextCharFormat::DotLine:
        return "uld";
    case QTextCharFormat::DashDotLine:
        return "uldashd";
    case QTextCharFormat::DashDotDotLine:
        return "uldashdd";
    case QTextCharFormat::WaveUnderline:
        return "ulwave";
    default:
        return "ul";
    }
}

const char* tabTypeWord(QTextOption::TabType type)
{
    switch (type) {
    case QTextOption::RightTab:
        return "tqr";
    case QTextOption::CenterTab:
        return "tqc";
    case QTextOption::DelimiterTab:
        return "tqdec";
    case QTextOption::LeftTab:
        break;
    }
    return nullptr;
}

const char* alignmentWord(ParagraphStyle::Alignment alignment)
{
    switch (alignment) {
    case ParagraphStyle::Alignment::Centre:
        return "qc";
    case ParagraphStyle::Alignment::Right:
        return "qr";
    case ParagraphStyle::Alignment::Justified:
        return "qj";
    case ParagraphStyle::Alignment::Left:
        break;
    }
    return "ql";
}

void writeNonZero(Emitter& out, const char* name, int value)
{
    if (value != 0)
        out.word(name, value);
}

// Lists in the older paragraph numbering, which word processors still read: bullets with
// their character before the text, numbers with a full stop after.
void writeNumbering(Emitter& out, QTextListFormat::Style list)
{
    out.openGroup();
    out.word("*");
    out.word("pn");
    const auto bullet = [&](char16_t character) {
        out.word("pnlvlblt");
        out.openGroup();
        out.word("pntxtb");
        out.text(QStringView(&character, 1));
        out.closeGroup();
    };
    const auto number = [&](const char* kind) {
        out.word("pnlvlbody");
        out.word(kind);
        out.openGroup();
        out.word("pntxta");
        out.text(u".");
        out.closeGroup();
    };
    switch (list) {
    case QTextListFormat::ListCircle:
        bullet(0x25e6);
        break;
    case QTextListFormat::ListSquare:
        bullet(0x25aa);
        break;
    case QTextListFormat::ListDecimal:
        number("pndec");
        break;
    case QTextListFormat::ListLowerAlpha:
        number("pnlcltr");
        break;
    case QTextListFormat::ListUpperAlpha:
        number("pnucltr");
        break;
    case QTextListFormat::ListLowerRoman:
        number("pnlcrm");
        break;
    case QTextListFormat::ListUpperRoman:
        number("pnucrm");
        break;
    default:
        bullet(0x2022);
        break;
    }
    out.closeGroup();
}

void writeParagraphStyle(Emitter& out, const ParagraphStyle& style)
{
    out.word("pard");
    if (style.alignment != ParagraphStyle::Alignment::Left)
        out.word(alignmentWord(style.alignment));
    writeNonZero(out, "li", style.leftIndent);
    writeNonZero(out, "ri", style.rightIndent);
    writeNonZero(out, "fi", style.firstLineIndent);
    writeNonZero(out, "sb", style.spaceBefore);
    writeNonZero(out, "sa", style.spaceAfter);
    if (style.lineSpacing != 0) {
        out.word("sl", style.lineSpacing);
        out.word("slmult", style.lineSpacingIsMultiple ? 1 : 0);
    }
    for (const rtf::TabStop& stop : style.tabStops) {
        if (const char* type = tabTypeWord(stop.type))
            out.word(type);
        out.word("tx", stop.position);
    }
    if (style.list) {
        out.word("ilvl", style.listLevel - 1);
        writeNumbering(out, *style.list);
    }
}

// Starts from plain text each time, so that the style never depends on what came before.
void writeCharacterStyle(Emitter& out, const CharacterStyle& style, const StyleTables& tables)
{
    out.word("plain");
    if (style.bold)
        out.word("b");
    if (style.italic)
        out.word("i");
    if (style.underline != QTextCharFormat::NoUnderline)
        out.word(underlineWord(style.underline));
    if (style.strikeOut)
        out.word("strike");
    if (style.verticalAlignment == QTextCharFormat::AlignSuperScript)
        out.word("super");
    else if (style.verticalAlignment == QTextCharFormat::AlignSubScript)
        out.word("sub");
    if (!style.family.isEmpty())
        out.word("f", tables.fontNumber(style.family));
    writeNonZero(out, "fs", style.halfPoints);
    if (style.foreground.isValid())
        out.word("cf", tables.colourNumber(style.foreground));
    if (style.background.isValid()) {
        // Some word processors know the one, some the other.
        out.word("cb", tables.colourNumber(style.background));
        out.word("highlight", tables.colourNumber(style.background));
    }
}

QString defaultFamily(const QTextDocument& document)
{
    const QString family = rtf::cleanFamilyName(document.defaultFont().family());
    return family.isEmpty() ? document.defaultFont().defaultFamily() : family;
}

// The paragraphs and runs the reader counts against its limit: it joins runs of one style as
// the writer does, so it never counts more than these.
qsizetype paragraphsAndRuns(const QList<rtf::Paragraph>& paragraphs)
{
    qsizetype count = paragraphs.size();
    for (const rtf::Paragraph& paragraph : paragraphs)
        count += paragraph.runs.size();
    return count;
}

} // namespace

// The body grows paragraph by paragraph; the tables of what it used head it at the end. The
// last paragraph waits, since the next piece's text continues it.
struct RtfDocumentStream::Body {
    explicit Body(const QString& defaultFamily) : tables(defaultFamily) {}

    void write(const rtf::Paragraph& paragraph)
    {
        if (written) {
            out.word("par");
            out.endLine();
        }
        written = true;
        tables.add(paragraph.markStyle);
        for (const rtf::TextRun& run : paragraph.runs)
            tables.add(run.style);
        writeParagraphStyle(out, paragraph.style);
        for (const rtf::TextRun& run : paragraph.runs) {
            switchTo(run.style);
            out.text(run.text);
        }
        switchTo(paragraph.markStyle);
    }

    void switchTo(const CharacterStyle& style)
    {
        if (style == current)
            return;
        writeCharacterStyle(out, style, tables);
        current = style;
    }

    StyleTables tables;
    Emitter out;
    CharacterStyle current;
    std::optional<rtf::Paragraph> pending;
    bool written = false;
};

RtfDocumentStream::RtfDocumentStream(const QString& defaultFamily)
    : m_defaultFamily(defaultFamily)
    , m_body(std::make_unique<Body>(defaultFamily))
{
}

RtfDocumentStream::~RtfDocumentStream() = default;

void RtfDocumentStream::append(const QTextDocument& document)
{
    appendParagraphs(rtf::paragraphsOfDocument(document));
}

void RtfDocumentStream::appendParagraphs(QList<rtf::Paragraph> paragraphs)
{
    if (paragraphs.isEmpty())
        return;
    if (m_body->pending) {
        // The text goes on in the waiting paragraph, which keeps its own formats.
        rtf::Paragraph& first = paragraphs.first();
        first.style = m_body->pending->style;
        first.markStyle = m_body->pending->markStyle;
        first.runs = m_body->pending->runs + first.runs;
        m_body->pending.reset();
    }
    for (qsizetype i = 0; i + 1 < paragraphs.size(); ++i) {
        m_body->write(paragraphs.at(i));
    }
    m_body->pending = std::move(paragraphs.last());
}

QByteArray RtfDocumentStream::finish()
{
    // A document has at least one paragraph, if an empty one.
    if (m_body->pending || !m_body->written)
        m_body->write(m_body->pending.value_or(rtf::Paragraph()));
    m_body->pending.reset();
    m_body->out.closeGroup();
    m_body->out.endLine();
    Emitter head;
    head.openGroup();
    head.word("rtf", 1);
    head.word("ansi");
    head.word("ansicpg", 1252);
    head.word("deff", 0);
    head.word("uc", 1);
    head.endLine();
    m_body->tables.write(head);
    QByteArray data = head.take();
    data += m_body->out.take();
    m_body = std::make_unique<Body>(m_defaultFamily);
    return data;
}

namespace {

QByteArray writeParagraphs(const QTextDocument& document, const QList<rtf::Paragraph>& paragraphs)
{
    RtfDocumentStream stream(defaultFamily(document));
    stream.appendParagraphs(paragraphs);
    return stream.finish();
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document)
{
    return writeParagraphs(document, rtf::paragraphsOfDocument(document));
}

std::optional<QByteArray> RtfWriter::writeReadable(const QTextDocument& document, QString* errorText)
{
    return writeReadableWithin(RtfReader::Limits(), document, errorText);
}

std::optional<QByteArray> RtfWriter::writeReadableWithin(const RtfReader::Limits& limits, const QTextDocument& document, QString* errorText)
{
    const auto refuse = [errorText](const QString& why) -> std::optional<QByteArray> {
        if (errorText)
            *errorText = why;
        return std::nullopt;
    };
    const QList<rtf::Paragraph> paragraphs = rtf::paragraphsOfDocument(document);
    if (paragraphsAndRuns(paragraphs) > limits.paragraphsAndRuns)
        return refuse(QStringLiteral("The text has more than %1 paragraphs and runs of one format.").arg(limits.paragraphsAndRuns));
    QByteArray data = writeParagraphs(document, paragraphs);
    if (data.size() > limits.inputSize)
        return refuse(QStringLiteral("The text takes more than %1 as rich text.").arg(limits.inputSizeText()));
    return data;
}

} // namespace appkit
