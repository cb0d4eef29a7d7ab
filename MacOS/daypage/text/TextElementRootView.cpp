#include "TextElementRootView.h"

#include "TextElementTextView.h"

#include "platform/appkit/FrameWatcher.h"
#include "platform/sources/TextWords.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr qreal markRadius = 4.0;
constexpr int markMargin = 1;   // around the glyphs
constexpr int redrawMargin = 4; // around a mark, for its shadow

struct MarkStyle {
    QColor fill = QColor(Qt::yellow);
    QColor shadow = QColor(0, 0, 0, 191);
    QColor gradientEnd;
    MarkStyle()
    {
        // Yellow blended 30 % toward orange.
        const QColor orange(255, 128, 0);
        gradientEnd = QColor::fromRgbF(fill.redF() * 0.7f + orange.redF() * 0.3f, fill.greenF() * 0.7f + orange.greenF() * 0.3f,
                                       fill.blueF() * 0.7f + orange.blueF() * 0.3f);
    }
};

const MarkStyle& markStyle()
{
    static const MarkStyle style;
    return style;
}

// The rectangle around the characters from one document position to another, in the text
// view's document coordinates; across lines it spans every line between.
QRectF boundingRect(const QTextDocument& document, int from, int to)
{
    QRectF bounds;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        const int start = std::max(from - block.position(), 0);
        const int end = std::min(to - block.position(), block.length() - 1);
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = std::max(start, line.textStart());
            const int lineEnd = std::min(end, line.textStart() + line.textLength());
            if (lineStart >= lineEnd)
                continue;
            const qreal x1 = line.cursorToX(lineStart);
            const qreal x2 = line.cursorToX(lineEnd);
            const QRectF piece(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
            bounds = bounds.isNull() ? piece.translated(origin) : bounds.united(piece.translated(origin));
        }
    }
    return bounds;
}

void fillMark(QPainter& painter, const QRectF& rect, const QBrush& brush)
{
    QPainterPath path;
    path.addRoundedRect(rect, markRadius, markRadius);
    painter.fillPath(path, brush);
}

} // namespace

TextElementRootView::TextElementRootView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // No width until the page gives one: a long text is laid out once, at the page's width.
    resize(0, 0);
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, &TextElementRootView::frameChanged);
}

void TextElementRootView::setTextView(TextElementTextView* textView)
{
    m_textView = textView;
    if (!textView)
        return;
    textView->setParent(this);
    textView->setGeometry(rect());
}

void TextElementRootView::setHighlights(const QStringList& terms)
{
    m_highlights = terms;
    updateRects();
}

void TextElementRootView::textDidChange()
{
    updateRects();
}

void TextElementRootView::frameChanged()
{
    if (m_textView)
        m_textView->setGeometry(rect());
    updateRects();
}

void TextElementRootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    frameChanged();
}

QList<QRect> TextElementRootView::occurrenceRects() const
{
    QList<QRect> found;
    if (!m_textView)
        return found;
    const QTextDocument& document = *m_textView->document();
    // The text view does not scroll, but while it grows it may have scrolled for a moment.
    const QPoint viewportOrigin = m_textView->viewport()->mapTo(this, QPoint(0, 0)) - QPoint(0, m_textView->verticalScrollBar()->value());
    for (const QString& term : m_highlights) {
        if (term.isEmpty())
            continue;
        // The terms are the index's, folded as it folds words ("Köln" is "koln"): the text is
        // searched folded the same way. A term never spans two paragraphs.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (const sources::TextSpan& occurrence : sources::TextWords::occurrences(block.text(), term)) {
                const QRectF bounds = boundingRect(document, block.position() + int(occurrence.start), block.position() + int(occurrence.end));
                if (bounds.isNull())
                    continue;
                found.append(appkit::roundedFrame(bounds).translated(viewportOrigin).adjusted(-markMargin, -markMargin, markMargin, markMargin));
            }
        }
    }
    return found;
}

void TextElementRootView::updateRects()
{
    // Only marks that come or go are drawn again.
    QList<QRect> stale = m_rects;
    const QList<QRect> current = occurrenceRects();
    for (const QRect& rect : current) {
        if (stale.removeOne(rect))
            continue;
        if (m_rects.contains(rect))
            continue;
        m_rects.append(rect);
        update(rect.adjusted(-redrawMargin, -redrawMargin, redrawMargin, redrawMargin));
    }
    for (const QRect& rect : std::as_const(stale)) {
        m_rects.removeOne(rect);
        update(rect.adjusted(-redrawMargin, -redrawMargin, redrawMargin, redrawMargin));
    }
}

void TextElementRootView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.fillRect(dirty, Qt::white);
    if (m_rects.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const MarkStyle& style = markStyle();
    // A soft shadow a point below each mark, then the mark itself.
    for (const QRect& rect : m_rects) {
        const QRectF inner = QRectF(rect).adjusted(1, 1, -1, -1);
        if (!inner.intersects(dirty))
            continue;
        for (int spread = 3; spread >= 1; --spread) {
            QColor shade = style.shadow;
            shade.setAlphaF(style.shadow.alphaF() / (2 * spread + 1));
            fillMark(painter, inner.translated(0, 1).adjusted(-spread / 2.0, -spread / 2.0, spread / 2.0, spread / 2.0), shade);
        }
        fillMark(painter, inner, style.fill);
    }
    for (const QRect& rect : m_rects) {
        if (!rect.intersects(dirty))
            continue;
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, style.fill);
        gradient.setColorAt(1, style.gradientEnd);
        fillMark(painter, rect, gradient);
    }
}
