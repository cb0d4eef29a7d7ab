#include "RtfParagraphs.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <vector>

#include <utility>

namespace appkit::rtf {
namespace {

bool isObject(const QTextCharFormat& format)
{
    return format.objectType() != QTextFormat::NoObject;
}

void replaceLoneSurrogates(QString& text)
{
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// Whether it took a new run.
bool appendRun(QList<TextRun>& runs, const QString& text, const CharacterStyle& style)
{
    if (text.isEmpty())
        return false;
    if (!runs.isEmpty() && runs.last().style == style) {
        runs.last().text += text;
        return false;
    }
    runs.append({text, style});
    return true;
}

void takeListOf(const QTextBlock& block, ParagraphStyle& style)
{
    const QTextList* list = block.textList();
    if (!list)
        return;
    style.list = list->format().style();
    style.listLevel = std::clamp(list->format().indent(), 1, ParagraphStyle::MaximumListLevel);
}

// Puts paragraphs into lists as they come: a paragraph joins the open list of its level when
// that list marks its items alike, and ends every list nested deeper; a paragraph outside lists
// ends them all, so that numbering starts again after it.
class ListBuilder {
public:
    void place(QTextCursor& cursor, const ParagraphStyle& style)
    {
        if (!style.list) {
            m_open.clear();
            return;
        }
        const size_t level = size_t(std::clamp(style.listLevel, 1, ParagraphStyle::MaximumListLevel));
        m_open.resize(level);
        QTextList*& list = m_open[level - 1];
        if (list && list->format().style() == *style.list)
            list->add(cursor.block());
        else
            list = cursor.createList(style.toListFormat());
    }

private:
    std::vector<QTextList*> m_open;
};

} // namespace

QList<Paragraph> paragraphsOfDocument(const QTextDocument& document)
{
    QList<Paragraph> paragraphs;
    const qreal indentWidth = document.indentWidth();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        paragraph.style = ParagraphStyle::fromFormat(block.blockFormat(), indentWidth);
        takeListOf(block, paragraph.style);
        paragraph.markStyle = CharacterStyle::fromFormat(block.charFormat());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || isObject(fragment.charFormat()))
                continue;
            appendRun(paragraph.runs, fragment.text(), CharacterStyle::fromFormat(fragment.charFormat()));
        }
        paragraphs.append(paragraph);
    }
    return paragraphs;
}

void fillDocument(QTextDocument& document, const QList<Paragraph>& paragraphs)
{
    const bool undoRedoEnabled = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    // Inside an edit block the cursor does not lay out the block after every insertion, which
    // would make long paragraphs of many runs take quadratic time.
    cursor.beginEditBlock();
    ListBuilder lists;
    bool first = true;
    for (const Paragraph& paragraph : paragraphs) {
        if (first) {
            cursor.setBlockFormat(paragraph.style.toFormat());
            cursor.setBlockCharFormat(paragraph.markStyle.toFormat());
            first = false;
        } else {
            cursor.insertBlock(paragraph.style.toFormat(), paragraph.markStyle.toFormat());
        }
        lists.place(cursor, paragraph.style);
        for (const TextRun& run : paragraph.runs)
            cursor.insertText(run.text, run.style.toFormat());
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undoRedoEnabled);
}

ParagraphCollector::ParagraphCollector()
    : m_paragraphs(1)
{
}

void ParagraphCollector::appendText(const QString& text, const CharacterStyle& style)
{
    if (appendRun(m_paragraphs.last().runs, text, style))
        ++m_size;
}

void ParagraphCollector::endParagraph(const ParagraphStyle& style, const CharacterStyle& markStyle)
{
    m_paragraphs.last().style = style;
    m_paragraphs.last().markStyle = markStyle;
    m_paragraphs.append(Paragraph());
    ++m_size;
}

QList<Paragraph> ParagraphCollector::finish(const ParagraphStyle& style, const CharacterStyle& markStyle)
{
    m_paragraphs.last().style = style;
    m_paragraphs.last().markStyle = markStyle;
    for (Paragraph& paragraph : m_paragraphs) {
        for (TextRun& run : paragraph.runs)
            replaceLoneSurrogates(run.text);
    }
    m_size = 1;
    return std::exchange(m_paragraphs, QList<Paragraph>(1));
}

} // namespace appkit::rtf
