#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QPointer>
#include <QTextEdit>

#include <utility>

class TextConfigurationNode;

namespace appkit {
class SpellingHighlighter;
}

// The editor of the day's text. It paints no background, so that the marks drawn behind it
// show, and never scrolls itself: the page around it scrolls, and it grows with its text. Tab
// moves the focus on instead of typing a tab. It pastes rich text without pictures, or plain
// text, and underlines misspelt words when spelling is checked while typing.
class TextElementTextView : public QTextEdit, public LoggingAdditions {
    Q_OBJECT
    Q_PROPERTY(bool isFirstResponder READ isFirstResponder NOTIFY isFirstResponderChanged)
public:
    explicit TextElementTextView(QWidget* parent = nullptr);
    ~TextElementTextView() override;

    // The settings the spelling switch is read from and written to.
    void setConfiguration(TextConfigurationNode* configuration);

    bool isFirstResponder() const { return m_isFirstResponder; }

    // Replaces the text without it counting as an edit: a text loaded from the store.
    template <class Load>
    void loadText(Load load)
    {
        const bool wasLoading = std::exchange(m_loading, true);
        suspendSpellChecking();
        load(*document());
        document()->clearUndoRedoStacks();
        m_loading = wasLoading;
        resumeSpellChecking();
    }

    // Pastes what the clipboard holds, as text without formats.
    void pasteAsString();
    bool readSelectionFromPasteboard(const QMimeData* data);

    bool isContinuousSpellCheckingEnabled() const;
    // Whether a loaded text is still being checked.
    bool isSpellCheckingPending() const;
    void setContinuousSpellCheckingEnabled(bool enabled);
    // Turns checking while typing on or off for the text entries of every day.
    void toggleContinuousSpellChecking();

    // The editing menu of the position, with better spellings of a misspelt word there.
    QMenu* createEditingMenu(const QPoint& position);

Q_SIGNALS:
    void isFirstResponderChanged(bool isFirstResponder);
    // After every edit of the text or its formats, not after a load.
    void didChangeText();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // A loaded text is checked on later turns of the event loop.
    void suspendSpellChecking();
    void resumeSpellChecking();
    void setFirstResponder(bool isFirstResponder);
    void documentContentsChanged(int position, int charsRemoved, int charsAdded);
    void addSpellingSuggestions(QMenu* menu, const QPoint& position);

    QPointer<TextConfigurationNode> m_configuration;
    appkit::SpellingHighlighter* m_spelling = nullptr;
    bool m_isFirstResponder = false;
    bool m_pastingAsString = false;
    bool m_loading = false;
    bool m_editPending = false;
};
