#pragma once

#include "RtfStyles.h"

#include <QList>
#include <QString>

class QTextDocument;

namespace appkit::rtf {

struct TextRun {
    QString text;
    CharacterStyle style;
};

// One paragraph of rich text: its runs, its formatting and the formatting of its paragraph mark,
// which is what an empty paragraph looks like and what typing into it starts with.
struct Paragraph {
    ParagraphStyle style;
    QList<TextRun> runs;
    CharacterStyle markStyle;
};

// The paragraphs of a document, in the order of its blocks. Images and other objects are left out.
QList<Paragraph> paragraphsOfDocument(const QTextDocument& document);

// Replaces the document's contents with the paragraphs; an empty list leaves it empty.
void fillDocument(QTextDocument& document, const QList<Paragraph>& paragraphs);

// Collects text as it comes, run by run, joining runs of the same style.
class ParagraphCollector {
public:
    ParagraphCollector();

    void appendText(const QString& text, const CharacterStyle& style);
    // Ends the paragraph being collected with its formatting and starts the next.
    void endParagraph(const ParagraphStyle& style, const CharacterStyle& markStyle);
    // Ends the last paragraph and hands over all of them; halves of surrogate pairs that
    // lost their partner become replacement characters.
    QList<Paragraph> finish(const ParagraphStyle& style, const CharacterStyle& markStyle);

    // How many paragraphs and runs there are so far.
    qsizetype size() const { return m_size; }

private:
    QList<Paragraph> m_paragraphs;
    qsizetype m_size = 1;
};

} // namespace appkit::rtf
