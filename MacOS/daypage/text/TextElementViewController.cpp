#include "TextElementViewController.h"

#include "TextElementRootView.h"
#include "TextElementTextView.h"
#include "TextSaveTimer.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/RtfReader.h"
#include "platform/appkit/ErrorPresentation.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

TextElementViewController::TextElementViewController(QObject* parent)
    : ElementViewController(parent)
    , m_saveTextTimer(std::make_unique<TextSaveDelay>())
{
}

TextElementViewController::~TextElementViewController() = default;

bool TextElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    const auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    m_textElement = managed ? dynamic_cast<TextElement*>(managed->object()) : nullptr;
    if (!m_textElement) {
        error(QStringLiteral("no text element in descriptor '%@'"), descriptor.get());
        return false;
    }
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&TextElement::staticEntityClass()))
        m_configuration = qobject_cast<TextConfigurationNode*>(info->configuration());
    return ElementViewController::initWithDescriptor(descriptor, nibName);
}

QWidget* TextElementViewController::loadView()
{
    auto* root = new TextElementRootView;
    m_rootView = root;
    m_textView = new TextElementTextView;
    root->setTextView(m_textView);
    m_emptyTextLabel = new QLabel(tr("What happened today?"), m_textView->viewport());
    m_emptyTextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyTextLabel->setStyleSheet(QStringLiteral("color: #a0a0a0;"));
    const int margin = int(m_textView->document()->documentMargin());
    m_emptyTextLabel->move(margin + 2, margin);
    m_emptyTextLabel->hide();
    m_textView->setConfiguration(m_configuration);
    // Spelling marks are an aid while writing, never part of a printout.
    if (isPrinting())
        m_textView->setContinuousSpellCheckingEnabled(false);
    return root;
}

void TextElementViewController::viewDidLoad()
{
    ElementViewController::viewDidLoad();
    followTextElement();
    connect(m_textView, &TextElementTextView::isFirstResponderChanged, this, &TextElementViewController::updateShowEmptyTextLabelPropertyValue);
    // Before a save that must keep everything (the user quits), what waits for the timer goes in.
    foundation::NotificationCenter::defaultCenter().addObserver(this, DiaryDatabaseController::storePendingEditsNotificationName, nullptr,
                                                                [this](const foundation::Notification&) { storePendingText(); });
    connect(appkit::FrameWatcher::of(view()), &appkit::FrameWatcher::frameChanged, this, &TextElementViewController::updateHeight);
    // Layout alone changes the height too: fonts, a reload, the width the text wraps at.
    connect(m_textView->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TextElementViewController::updateHeight);
    connect(m_textView, &TextElementTextView::didChangeText, this, [this] {
        updateShowEmptyTextLabelPropertyValue();
        textDidChange();
    });
    connect(m_textView, &QTextEdit::cursorPositionChanged, this, &TextElementViewController::textViewDidChangeSelection);
    connect(m_textView, &QTextEdit::selectionChanged, this, &TextElementViewController::textViewDidChangeSelection);
    showTextElement();
    m_awaked = true;
}

// Loads the element's text and follows what happens to it.
void TextElementViewController::followTextElement()
{
    loadText(true);
    m_textObservation = m_textElement->observe(TextElement::textKey, [this](const store::Change&) {
        if (!m_storingText)
            loadText(false);
    });
    foundation::NotificationCenter::defaultCenter().addObserver(this, TextElement::willDeleteTextNotification, m_textElement,
                                                                [this](const foundation::Notification&) { willDeletedTextNotification(); });
}

void TextElementViewController::showTextElement()
{
    if (m_textElement->isEmpty())
        applyDefaultFont();
    updateHeight();
    updateShowEmptyTextLabelPropertyValue();
}

void TextElementViewController::bindElement()
{
    m_textElement = dynamic_cast<TextElement*>(element());
    m_toldTextRefused = false;
    m_lastSelectionRange = {};
    followTextElement();
    showTextElement();
}

// What was typed is stored in the element that goes; its text and undo go with it at the next
// load.
void TextElementViewController::unbindElement()
{
    storePendingText();
    m_textObservation.cancel();
    foundation::NotificationCenter::defaultCenter().removeObserver(this, TextElement::willDeleteTextNotification, m_textElement);
    m_textElement = nullptr;
}

void TextElementViewController::loadText(bool atLoad)
{
    const QByteArray data = m_textElement->textData();
    bool readable = true;
    // Read without a width, the text is not laid out while it is read; it is laid out once, at
    // the width the page gives it (updateHeight), and a long one in steps from the top.
    QTextDocument* shown = m_textView->document();
    const qreal width = shown->textWidth();
    shown->setPageSize(QSizeF(0, 0));
    m_textView->loadText([&](QTextDocument& document) {
        if (data.isNull()) {
            document.clear();
            return;
        }
        QString why;
        readable = appkit::RtfReader::read(data, document, &why);
        if (!readable)
            error(QStringLiteral("unable to read the text: %@"), why);
    });
    // A text read again while shown keeps its width at once: it is never drawn without one.
    if (width > 0)
        shown->setTextWidth(width);
    // A text that cannot be read is shown as none, and no edit may overwrite what is stored.
    m_textView->setReadOnly(!readable || isPrinting());
    m_textView->setTextCursor(QTextCursor(m_textView->document()));
    if (atLoad)
        updateHeight();
    else
        QTimer::singleShot(0, this, &TextElementViewController::updateHeight);
}

void TextElementViewController::applyDefaultFont()
{
    if (!m_configuration)
        return;
    QTextCharFormat format;
    format.setFont(m_configuration->defaultFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    QTextCursor cursor(m_textView->document());
    cursor.setBlockCharFormat(format);
    m_textView->setCurrentCharFormat(format);
}

void TextElementViewController::textDidChange()
{
    m_saveTextTimer->start([this] { saveTextTimer(); });
    updateHeight();
    m_rootView->textDidChange();
    updateDateOfLastKnownText();
}

void TextElementViewController::updateDateOfLastKnownText()
{
    const Day* day = m_textElement->day();
    if (!m_configuration || !day || DateAdditions::dateWithZeroTime(day->date()) != m_clock.today())
        return;
    const bool empty = m_textView->document()->isEmpty();
    m_configuration->setValue(empty ? QVariant() : QVariant(m_clock.today()), dateOfLastKnownTextKey);
}

void TextElementViewController::saveTextTimer()
{
    m_saveTextTimer->stop();
    storeText();
}

void TextElementViewController::storePendingText()
{
    if (!m_saveTextTimer->isActive())
        return;
    m_saveTextTimer->stop();
    storeText();
}

void TextElementViewController::storeText()
{
    // The store's own notice of the change must not load the text again: that would move the caret.
    m_storingText = true;
    foundation::Error refusal;
    // Written straight from the editor's document: a copy of a long text first costs as much again.
    const bool stored = m_textElement->storeEditedText(*m_textView->document(), &refusal);
    m_storingText = false;
    if (stored)
        m_toldTextRefused = false;
    else
        tellTextRefused(refusal);
}

void TextElementViewController::tellTextRefused(const foundation::Error& refusal)
{
    error(QStringLiteral("%@"), refusal.localizedDescription());
    // Once until a save succeeds again: every save of a text that is still too large fails alike.
    if (m_toldTextRefused)
        return;
    m_toldTextRefused = true;
    appkit::presentErrorSheet(refusal, view() ? view()->window() : nullptr);
}

TextElementTextView* TextElementViewController::textView() const
{
    return m_textView;
}

TextElementRootView* TextElementViewController::rootView() const
{
    return m_rootView;
}

bool TextElementViewController::isSavePending() const
{
    return m_saveTextTimer->isActive();
}

void TextElementViewController::setSaveTimer(std::unique_ptr<TextSaveTimer> timer)
{
    const bool pending = m_saveTextTimer->isActive();
    m_saveTextTimer->stop();
    m_saveTextTimer = std::move(timer);
    if (pending)
        m_saveTextTimer->start([this] { saveTextTimer(); });
}

void TextElementViewController::updateHeight()
{
    QWidget* root = m_rootView;
    if (!root || !m_textView)
        return;
    QTextDocument* document = m_textView->document();
    // Without a width there is no height to tell; laying the text out then would be wasted.
    // The editor fills the root view, whose size is current even before it is shown.
    const qreal width = root->width() - 2 * m_textView->frameWidth();
    if (width <= 0)
        return;
    // The editor learns its width only when it is shown; the page needs the height before.
    // The editor also lays the text out again by itself, at the width it wraps at and down to
    // its whole height, when it is first shown at a new width. A short text is told the page's
    // width for that, so that it is laid out once. A long one is not: at the width 0 that
    // costs no more than a screenful of one-character lines, while the text is laid out at the
    // page's width from the top in steps.
    const int wrap = m_textView->lineWrapColumnOrWidth();
    if ((wrap == 0 && document->characterCount() <= shortTextLength) || (wrap != 0 && wrap != int(width)))
        m_textView->setLineWrapColumnOrWidth(int(width));
    if (!qFuzzyCompare(document->textWidth(), width))
        document->setTextWidth(width);
    const int used = int(std::round(float(textHeight(*document))));
    const int height = std::max(0, root->height() - m_textView->height() + used);
    if (height != root->height())
        appkit::setFrameSize(root, QSize(root->width(), height));
}

qreal TextElementViewController::textHeight(const QTextDocument& document)
{
    // A long text is laid out from the top in steps on later turns of the event loop (drawing
    // lays out what it shows first), and each step tells of its new size. Until the last step,
    // the height is that of the blocks laid out so far, drawn out over the whole text.
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const auto isLaidOut = [](const QTextBlock& block) { return block.layout() && block.layout()->lineCount() > 0; };
    const QTextBlock last = document.lastBlock();
    const QTextBlock first = document.firstBlock();
    if (isLaidOut(last) || !last.isVisible() || !isLaidOut(first))
        return layout->documentSize().height();
    int laidOut = 0;
    int notLaidOut = document.blockCount() - 1;
    while (notLaidOut - laidOut > 1) {
        const int middle = laidOut + (notLaidOut - laidOut) / 2;
        (isLaidOut(document.findBlockByNumber(middle)) ? laidOut : notLaidOut) = middle;
    }
    const QTextBlock end = document.findBlockByNumber(laidOut);
    const qreal part = qreal(end.position() + end.length()) / qreal(std::max(1, document.characterCount()));
    return (layout->blockBoundingRect(end).bottom() + document.documentMargin()) / part;
}

void TextElementViewController::textViewDidChangeSelection()
{
    const QTextCursor cursor = m_textView->textCursor();
    updateCursorFromSelectionRanges({{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()}});
}

void TextElementViewController::updateCursorFromSelectionRanges(const QList<foundation::Range>& ranges)
{
    foundation::Range range;
    if (!ranges.isEmpty()) {
        qint64 start = ranges.first().location;
        qint64 end = ranges.first().end();
        for (const foundation::Range& each : ranges) {
            start = std::min(start, each.location);
            end = std::max(end, each.end());
        }
        range = {start, end - start};
    }
    if (range == m_lastSelectionRange)
        return;
    const foundation::Range previous = std::exchange(m_lastSelectionRange, range);
    // A selection that grew or moved backwards shows its start, any other its end.
    const qint32 caret = range.location < previous.location ? qint32(range.location) : qint32(range.location + range.length);
    if (caret == m_lastKnownCursorPos)
        return;
    m_lastKnownCursorPos = caret;
    scrollToCursor();
}

void TextElementViewController::scrollToCursor()
{
    if (!m_textView)
        return;
    QTextCursor cursor(m_textView->document());
    const int last = m_textView->document()->characterCount() - 1;
    if (m_lastKnownCursorPos < 0 || m_lastKnownCursorPos > last)
        return;
    cursor.setPosition(m_lastKnownCursorPos);
    ElementViewController::scrollToLocation(m_textView->cursorRect(cursor).center(), m_textView->viewport());
}

void TextElementViewController::updateShowEmptyTextLabelPropertyValue()
{
    const bool show = m_textView && !m_textView->isFirstResponder() && m_textView->document()->isEmpty();
    if (m_emptyTextLabel)
        m_emptyTextLabel->setVisible(show);
    if (show == m_showEmptyTextLabel)
        return;
    m_showEmptyTextLabel = show;
    Q_EMIT showEmptyTextLabelChanged(show);
}

void TextElementViewController::highlight(const SearchHighlight::List& highlights)
{
    QStringList terms;
    for (const SearchHighlight::Pointer& highlight : highlights) {
        if (highlight)
            terms << highlight->userInfo().value(SearchHighlight::termKey).toString();
    }
    if (m_rootView)
        m_rootView->setHighlights(terms);
}

void TextElementViewController::willDeletedTextNotification()
{
    // Editing ends before the text is replaced by an empty one.
    if (QWidget* window = view()->window(); window && window->focusWidget())
        window->focusWidget()->clearFocus();
}

void TextElementViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        m_textObservation.cancel();
        // The view goes later; nothing it does meanwhile reaches this controller.
        if (m_textView) {
            disconnect(m_textView, nullptr, this, nullptr);
            disconnect(m_textView->document()->documentLayout(), nullptr, this, nullptr);
        }
        if (appkit::FrameWatcher* watcher = appkit::FrameWatcher::existing(view()))
            disconnect(watcher, nullptr, this, nullptr);
        // Nothing typed is lost when the page changes days or closes.
        storePendingText();
    }
    ElementViewController::dispose();
}
