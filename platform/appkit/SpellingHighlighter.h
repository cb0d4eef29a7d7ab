#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace appkit {

class SpellChecker;

// Underlines the misspelt words of a document while it is written. The marks are no part of
// the text: they are neither stored nor copied.
class SpellingHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // Without a checker nothing is marked.
    SpellingHighlighter(const SpellChecker* checker, QTextDocument* document);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The word at the position and where it starts, or nothing when the position is in no word.
    static QString wordAt(const QString& text, int position, int* start = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    const SpellChecker* m_checker;
    bool m_enabled = true;
    QTextCharFormat m_misspelt;
};

} // namespace appkit
