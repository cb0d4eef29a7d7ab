#include "TextLayer.h"

#include "LayerDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace appkit {

TextLayer::TextLayer(QObject* parent)
    : Layer(parent)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

void TextLayer::setString(const QString& string)
{
    if (string == m_string)
        return;
    m_string = string;
    setNeedsDisplay();
}

void TextLayer::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

void TextLayer::setFontSize(double size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    setNeedsDisplay();
}

void TextLayer::setForegroundColor(const QColor& colour)
{
    if (colour == m_foregroundColor)
        return;
    m_foregroundColor = colour;
    setNeedsDisplay();
}

void TextLayer::setAlignmentMode(Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextLayer::setWrapped(bool wrapped)
{
    if (wrapped == m_wrapped)
        return;
    m_wrapped = wrapped;
    setNeedsDisplay();
}

void TextLayer::setTruncationMode(Truncation truncation)
{
    if (truncation == m_truncation)
        return;
    m_truncation = truncation;
    setNeedsDisplay();
}

QFont TextLayer::drawingFont() const
{
    QFont font = m_font;
    // Points of the layer tree are pixels at scale 1, whatever the screen's resolution.
    font.setPixelSize(std::max(1, int(std::lround(m_fontSize))));
    return font;
}

int TextLayer::textFlags() const
{
    int flags = Qt::AlignTop;
    switch (m_alignment) {
    case Alignment::Natural:
    case Alignment::Left: flags |= Qt::AlignLeft; break;
    case Alignment::Right: flags |= Qt::AlignRight; break;
    case Alignment::Center: flags |= Qt::AlignHCenter; break;
    case Alignment::Justified: flags |= Qt::AlignJustify; break;
    }
    if (m_wrapped)
        flags |= Qt::TextWordWrap;
    return flags;
}

QSizeF TextLayer::preferredFrameSize() const
{
    const QFontMetricsF metrics(drawingFont());
    const double width = m_wrapped && bounds().width() > 0 ? bounds().width() : 1e6;
    const QRectF used = metrics.boundingRect(QRectF(0, 0, width, 1e6), textFlags(), m_string);
    return QSizeF(std::ceil(used.width()), std::ceil(used.height()));
}

void TextLayer::drawInContext(QPainter& painter)
{
    if (m_string.isEmpty())
        return;
    const QRectF rect = bounds();
    const UprightPainting upright(painter, rect);
    painter.setFont(drawingFont());
    painter.setPen(m_foregroundColor);
    QString text = m_string;
    if (!m_wrapped && m_truncation != Truncation::None) {
        const Qt::TextElideMode mode = m_truncation == Truncation::Start ? Qt::ElideLeft
            : m_truncation == Truncation::Middle                         ? Qt::ElideMiddle
                                                                         : Qt::ElideRight;
        text = QFontMetricsF(painter.font()).elidedText(text, mode, rect.width());
    }
    painter.drawText(rect, textFlags(), text);
}

} // namespace appkit
