#include "SpellingHighlighter.h"

#include "SpellChecker.h"

#include <QTextBoundaryFinder>

namespace appkit {

SpellingHighlighter::SpellingHighlighter(const SpellChecker* checker, QTextDocument* document)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
{
    m_misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_misspelt.setUnderlineColor(Qt::red);
}

void SpellingHighlighter::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    rehighlight();
}

QString SpellingHighlighter::wordAt(const QString& text, int position, int* start)
{
    QString found;
    if (text.isEmpty())
        return found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int wordStart = (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) ? 0 : -1;
    for (qsizetype boundary = finder.toNextBoundary(); boundary >= 0; boundary = finder.toNextBoundary()) {
        if ((finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem) && wordStart >= 0 && position >= wordStart && position <= boundary) {
            found = text.mid(wordStart, boundary - wordStart);
            if (start)
                *start = wordStart;
            return found;
        }
        wordStart = (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) ? int(boundary) : -1;
    }
    return found;
}

void SpellingHighlighter::highlightBlock(const QString& text)
{
    if (!m_enabled || !m_checker)
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int start = (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) ? 0 : -1;
    for (qsizetype boundary = finder.toNextBoundary(); boundary >= 0; boundary = finder.toNextBoundary()) {
        const auto reasons = finder.boundaryReasons();
        if ((reasons & QTextBoundaryFinder::EndOfItem) && start >= 0) {
            if (!m_checker->isCorrect(text.mid(start, boundary - start)))
                setFormat(start, int(boundary) - start, m_misspelt);
        }
        start = (reasons & QTextBoundaryFinder::StartOfItem) ? int(boundary) : -1;
    }
}

} // namespace appkit
