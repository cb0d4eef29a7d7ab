#pragma once

#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTimer>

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

    // Marks nothing while a whole text is loaded, then checks it a slice at a time on later
    // turns of the event loop, so that a long text shows without waiting for its check. Blocks
    // edited meanwhile are checked at once.
    void suspend();
    void checkInSlices();
    bool isCheckingInSlices() const { return m_nextBlock.isValid(); }

    // The word at the position and where it starts, or nothing when the position is in no word.
    static QString wordAt(const QString& text, int position, int* start = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    void checkSlice();

    // How long one slice may take, so that typing stays fluent meanwhile.
    static constexpr int sliceMilliseconds = 8;

    const SpellChecker* m_checker;
    bool m_enabled = true;
    bool m_suspended = false;
    QTextBlock m_nextBlock;
    QTimer m_sliceTimer;
    QTextCharFormat m_misspelt;
};

} // namespace appkit
