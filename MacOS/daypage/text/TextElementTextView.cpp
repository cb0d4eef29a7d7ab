#include "TextElementTextView.h"

#include "TextPasteReader.h"

#include "Core/elementsettings/TextConfigurationNode.h"

#include "platform/appkit/RtfWriter.h"
#include "platform/appkit/SpellChecker.h"
#include "platform/appkit/SpellingHighlighter.h"
#include "platform/appkit/WheelForwarding.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

const QString richTextType = QStringLiteral("text/rtf");

void insertPasted(QTextCursor& cursor, const TextPasteReader::Pasted& pasted)
{
    if (const QString* plain = std::get_if<QString>(&pasted)) {
        cursor.insertText(*plain);
        return;
    }
    cursor.insertFragment(QTextDocumentFragment(&std::get<appkit::AttributedText>(pasted).document()));
}

} // namespace

TextElementTextView::TextElementTextView(QWidget* parent)
    : QTextEdit(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setAcceptRichText(true);
    // The text wraps at the width its controller gives the document. Left to wrap at its own
    // width, the editor would lay the whole text out at each change of width, down to its
    // height, which is the whole text's: a long entry at once instead of from the top in steps.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The marks of search hits are drawn behind the text.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);
    m_spelling = new appkit::SpellingHighlighter(appkit::SpellChecker::shared(), document());
    connect(document(), &QTextDocument::contentsChange, this, &TextElementTextView::documentContentsChanged);
    // Announced once the layout knows the change too, so that sizes and places are current.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (std::exchange(m_editPending, false))
            Q_EMIT didChangeText();
    });
}

TextElementTextView::~TextElementTextView() = default;

void TextElementTextView::setConfiguration(TextConfigurationNode* configuration)
{
    m_configuration = configuration;
    setContinuousSpellCheckingEnabled(!configuration || configuration->automaticSpellingCorrectionEnabled());
    setFirstResponder(false);
}

void TextElementTextView::documentContentsChanged(int, int charsRemoved, int charsAdded)
{
    // Layout-only changes (the marks of the spell checker) come without characters.
    if (m_loading || (charsRemoved == 0 && charsAdded == 0))
        return;
    m_editPending = true;
}

void TextElementTextView::setFirstResponder(bool isFirstResponder)
{
    if (isFirstResponder == m_isFirstResponder)
        return;
    m_isFirstResponder = isFirstResponder;
    Q_EMIT isFirstResponderChanged(isFirstResponder);
}

void TextElementTextView::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    setFirstResponder(true);
}

void TextElementTextView::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    // A menu of the editor's own takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        setFirstResponder(false);
}

void TextElementTextView::wheelEvent(QWheelEvent* event)
{
    // The page scrolls, never the text; without a page the wheel does nothing here.
    appkit::passWheelToEnclosingScrollArea(this, event);
    event->accept();
}

bool TextElementTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source && TextPasteReader::offersReadableType(*source);
}

void TextElementTextView::insertFromMimeData(const QMimeData* source)
{
    readSelectionFromPasteboard(source);
}

bool TextElementTextView::readSelectionFromPasteboard(const QMimeData* data)
{
    if (!data || isReadOnly())
        return false;
    if (!TextPasteReader::offersPastedType(*data)) {
        error(QStringLiteral("unsupported pastboard typed: %@"), data->formats());
        return false;
    }
    QString why;
    const std::optional<TextPasteReader::Pasted> pasted = TextPasteReader::read(*data, m_pastingAsString, &why);
    if (!pasted) {
        error(QStringLiteral("unable to paste: %@"), why);
        return false;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    insertPasted(cursor, *pasted);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

void TextElementTextView::pasteAsString()
{
    m_pastingAsString = true;
    paste();
    m_pastingAsString = false;
}

QMimeData* TextElementTextView::createMimeDataFromSelection() const
{
    // The editor's own data name a fixed set of kinds; rich text joins them in a copy.
    const std::unique_ptr<QMimeData> standard(QTextEdit::createMimeDataFromSelection());
    auto* data = new QMimeData;
    const QStringList formats = standard->formats();
    for (const QString& format : formats)
        data->setData(format, standard->data(format));
    // Copies keep their formats when pasted here again, and in word processors.
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(textCursor().selection());
    data->setData(richTextType, appkit::RtfWriter::write(selection));
    return data;
}

bool TextElementTextView::isContinuousSpellCheckingEnabled() const
{
    return m_spelling->isEnabled();
}

void TextElementTextView::setContinuousSpellCheckingEnabled(bool enabled)
{
    m_spelling->setEnabled(enabled);
}

void TextElementTextView::suspendSpellChecking()
{
    m_spelling->suspend();
}

void TextElementTextView::resumeSpellChecking()
{
    m_spelling->checkInSlices();
}

bool TextElementTextView::isSpellCheckingPending() const
{
    return m_spelling->isCheckingInSlices();
}

void TextElementTextView::toggleContinuousSpellChecking()
{
    setContinuousSpellCheckingEnabled(!isContinuousSpellCheckingEnabled());
    if (m_configuration)
        m_configuration->setAutomaticSpellingCorrectionEnabled(isContinuousSpellCheckingEnabled());
}

QMenu* TextElementTextView::createEditingMenu(const QPoint& position)
{
    QMenu* menu = createStandardContextMenu(position);
    QAction* pasteAction = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QStringLiteral("edit-paste"))
            pasteAction = action;
    }
    QAction* pastePlain = new QAction(tr("Paste as Plain Text"), menu);
    pastePlain->setEnabled(!isReadOnly() && canPaste());
    connect(pastePlain, &QAction::triggered, this, &TextElementTextView::pasteAsString);
    const QList<QAction*> actions = menu->actions();
    const qsizetype pasteIndex = pasteAction ? actions.indexOf(pasteAction) : -1;
    menu->insertAction(pasteIndex >= 0 && pasteIndex + 1 < actions.size() ? actions.at(pasteIndex + 1) : nullptr, pastePlain);

    addSpellingSuggestions(menu, position);
    menu->addSeparator();
    QAction* checking = menu->addAction(tr("Check Spelling While Typing"));
    checking->setCheckable(true);
    checking->setChecked(isContinuousSpellCheckingEnabled());
    checking->setEnabled(appkit::SpellChecker::shared() != nullptr);
    connect(checking, &QAction::triggered, this, &TextElementTextView::toggleContinuousSpellChecking);
    return menu;
}

void TextElementTextView::addSpellingSuggestions(QMenu* menu, const QPoint& position)
{
    const appkit::SpellChecker* checker = appkit::SpellChecker::shared();
    if (!checker || !isContinuousSpellCheckingEnabled() || isReadOnly())
        return;
    const QTextCursor at = cursorForPosition(position);
    const QTextBlock block = at.block();
    int start = 0;
    const QString word = appkit::SpellingHighlighter::wordAt(block.text(), at.positionInBlock(), &start);
    if (word.isEmpty() || checker->isCorrect(word))
        return;
    constexpr qsizetype maximumSuggestions = 8;
    QAction* first = menu->actions().value(0);
    const QStringList suggestions = checker->suggestions(word).mid(0, maximumSuggestions);
    for (const QString& suggestion : suggestions) {
        QAction* replace = new QAction(suggestion, menu);
        const int wordStart = block.position() + start;
        const int wordLength = int(word.size());
        connect(replace, &QAction::triggered, this, [this, wordStart, wordLength, suggestion] {
            QTextCursor cursor(document());
            cursor.setPosition(wordStart);
            cursor.setPosition(wordStart + wordLength, QTextCursor::KeepAnchor);
            cursor.insertText(suggestion);
        });
        menu->insertAction(first, replace);
    }
    if (suggestions.isEmpty()) {
        QAction* none = new QAction(tr("No Guesses Found"), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
}

void TextElementTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createEditingMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
