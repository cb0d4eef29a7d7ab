#include "TextWords.h"

#include <QTextBoundaryFinder>

namespace sources::TextWords {

namespace {

bool holdsWordCharacters(QStringView segment)
{
    for (const QChar c : segment) {
        if (c.isLetterOrNumber() || c.isHighSurrogate())
            return true;
    }
    return false;
}

bool isPlainAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Scripts written without spaces between words: each character counts as a word of its own,
// and a search for several finds them in a row.
bool standsAlone(QChar::Script script)
{
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Bopomofo
           || script == QChar::Script_Yi;
}

void appendFolded(QList<TextWord>& words, const QString& text, qsizetype start, qsizetype end)
{
    QString term = fold(text.mid(start, end - start));
    if (!term.isEmpty())
        words.append(TextWord{std::move(term), start, end});
}

void appendWord(QList<TextWord>& words, const QString& text, qsizetype start, qsizetype end)
{
    if (isPlainAscii(QStringView(text).mid(start, end - start))) {
        appendFolded(words, text, start, end);
        return;
    }
    qsizetype runStart = start;
    for (qsizetype i = start; i < end;) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < end;
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const qsizetype width = pair ? 2 : 1;
        if (standsAlone(QChar::script(code))) {
            if (runStart < i)
                appendFolded(words, text, runStart, i);
            appendFolded(words, text, i, i + width);
            runStart = i + width;
        }
        i += width;
    }
    if (runStart < end)
        appendFolded(words, text, runStart, end);
}

} // namespace

QString fold(const QString& text)
{
    if (isPlainAscii(text))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            stripped.append(c);
    }
    // Full case folding writes the sharp s as "ss"; Qt folds it to itself.
    return stripped.toCaseFolded().replace(QChar(0x00DF), QLatin1String("ss")).normalized(QString::NormalizationForm_C);
}

QList<TextWord> words(const QString& text)
{
    QList<TextWord> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start && holdsWordCharacters(QStringView(text).mid(start, end - start)))
            appendWord(result, text, start, end);
        start = end;
    }
    return result;
}

QList<TextSpan> occurrences(const QString& text, const QString& term)
{
    const QString foldedTerm = fold(term);
    if (foldedTerm.isEmpty())
        return {};
    // The text folded one character (grapheme) at a time, each folded unit knowing the
    // character it came from.
    QString folded;
    QList<TextSpan> origins;
    folded.reserve(text.size());
    origins.reserve(text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QChar first = text.at(start);
        const QString piece = end - start == 1 && first.unicode() < 0x80 ? QString(first.toLower()) : fold(text.mid(start, end - start));
        for (const QChar c : piece) {
            folded.append(c);
            origins.append(TextSpan{start, end});
        }
        start = end;
    }
    QList<TextSpan> found;
    for (qsizetype at = folded.indexOf(foldedTerm); at != -1; at = folded.indexOf(foldedTerm, at + foldedTerm.size()))
        found.append(TextSpan{origins.at(at).start, origins.at(at + foldedTerm.size() - 1).end});
    return found;
}

} // namespace sources::TextWords
