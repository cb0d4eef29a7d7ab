#include "ShadowTextLayer.h"

#include "platform/appkit/layers/LayerDrawing.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The shadow of the glyphs: black, blurred by 2 points, half a diagonal step below and right.
constexpr double shadowBlur = 2;
const QSizeF glyphShadowOffset(1.5, -1.5);

QFont systemFontOfSize(int size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Points of the layer tree are pixels at scale 1.
    font.setPixelSize(size);
    return font;
}

} // namespace

ShadowTextLayer::ShadowTextLayer(QObject* parent)
    : appkit::Layer(parent)
    , m_font(systemFontOfSize(16))
{
    setNeedsDisplayOnBoundsChange(true);
    // The glyphs cast the layer's shadow: nothing else of the layer is drawn.
    setShadowColor(Qt::black);
    setShadowRadius(shadowBlur);
    setShadowOffset(glyphShadowOffset);
    setShadowOpacity(m_textShadowOpacity);
}

void ShadowTextLayer::setString(const QString& string)
{
    m_string = string;
    setNeedsDisplay();
}

void ShadowTextLayer::setFont(const QFont& font)
{
    m_font = font;
    setNeedsDisplay();
}

void ShadowTextLayer::setColor(const QColor& colour)
{
    m_color = colour;
    setNeedsDisplay();
}

void ShadowTextLayer::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void ShadowTextLayer::setTextShadowOpacity(double opacity)
{
    m_textShadowOpacity = opacity;
    setShadowOpacity(std::max(0.0, opacity));
}

void ShadowTextLayer::setMaximumLineHeight(double height)
{
    m_maximumLineHeight = height;
    setNeedsDisplay();
}

std::unique_ptr<QTextLayout> ShadowTextLayer::layOut(double width, QSizeF* used) const
{
    // Line breaks of the text end lines in the layout too.
    QString text = m_string;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(text, m_font);
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WordWrap);
    layout->setTextOption(option);
    double y = 0;
    double widest = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += m_maximumLineHeight > 0 ? std::min(line.height(), m_maximumLineHeight) : line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout->endLayout();
    if (used)
        *used = QSizeF(widest, y);
    return layout;
}

QSizeF ShadowTextLayer::preferredFrameSize() const
{
    if (m_string.isNull())
        return QSizeF(0, 0);
    QSizeF used;
    layOut(1e6, &used);
    return QSizeF(std::ceil(used.width()) + 1, std::ceil(used.height()));
}

void ShadowTextLayer::drawInContext(QPainter& painter)
{
    if (m_string.isNull())
        return;
    const QRectF rect = bounds();
    const std::unique_ptr<QTextLayout> layout = layOut(rect.width(), nullptr);
    const appkit::UprightPainting upright(painter, rect);
    painter.setPen(m_color);
    layout->draw(&painter, rect.topLeft());
}
