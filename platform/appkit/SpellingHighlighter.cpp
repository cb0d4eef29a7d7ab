#include "SpellingHighlighter.h"

#include "SpellChecker.h"

#include <QElapsedTimer>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace appkit {

SpellingHighlighter::SpellingHighlighter(const SpellChecker* checker, QTextDocument* document)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
{
    m_misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_misspelt.setUnderlineColor(Qt::red);
    m_sliceTimer.setSingleShot(true);
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &SpellingHighlighter::checkSlice);
}

void SpellingHighlighter::suspend()
{
    m_suspended = true;
    m_nextBlock = QTextBlock();
    m_sliceTimer.stop();
}

void SpellingHighlighter::checkInSlices()
{
    m_suspended = false;
    if (!m_enabled || !m_checker || !document())
        return;
    m_nextBlock = document()->firstBlock();
    m_sliceTimer.start();
}

void SpellingHighlighter::checkSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (m_nextBlock.isValid() && slice.elapsed() < sliceMilliseconds) {
        const QTextBlock block = m_nextBlock;
        m_nextBlock = block.next();
        rehighlightBlock(block);
    }
    if (m_nextBlock.isValid())
        m_sliceTimer.start();
}

void SpellingHighlighter::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_nextBlock = QTextBlock();
    m_sliceTimer.stop();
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
    if (!m_enabled || !m_checker || m_suspended)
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
