#pragma once

#include <QList>
#include <QString>

namespace sources {

// One word of a text as the full-text indexes keep it: folded, and where it stood.
struct TextWord {
    QString term;
    qsizetype start = 0; // UTF-16 position in the text
    qsizetype end = 0;
};

// A stretch of a text, as UTF-16 positions.
struct TextSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const TextSpan&) const = default;
};

// Words are found by the Unicode word boundaries, so texts in any script split as their
// readers expect (ideographs one by one, words of alphabetic scripts whole). A word is folded
// to compatibility form, without accents and other combining marks, and case-folded: "Café",
// "CAFE" and "café" are one term, and so are "Straße" and "STRASSE".
namespace TextWords {

QString fold(const QString& text);
QList<TextWord> words(const QString& text);

// Every place where the term occurs in the text when both are folded alike, each search going
// on after the place before; the stretches are those of the text as it stands. A place that
// begins or ends inside a character's folding ("ß" for "ss") takes the whole character.
QList<TextSpan> occurrences(const QString& text, const QString& term);

} // namespace TextWords

} // namespace sources
