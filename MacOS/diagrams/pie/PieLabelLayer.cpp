#include "PieLabelLayer.h"
#include "PieDiagramLayer.h"
#include "PiePieceLayer.h"

#include "platform/appkit/layers/LayerDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QSizeF textSize(const QString& text)
{
    const QFontMetricsF metrics(PieLabelLayer::labelFont());
    return QSizeF(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
}

} // namespace

PieLabelLayer::PieLabelLayer(PieDiagramLayer* pieDiagramLayer, QObject* parent)
    : appkit::Layer(parent)
    , m_pieDiagramLayer(pieDiagramLayer)
{
}

void PieLabelLayer::setLabel(const QString& label)
{
    m_label = label;
    setNeedsDisplay();
}

void PieLabelLayer::setValueLabel(const QString& valueLabel)
{
    m_valueLabel = valueLabel;
    setNeedsDisplay();
}

void PieLabelLayer::setPiePieceLayer(PiePieceLayer* piece)
{
    m_piePieceLayer = piece;
    setAnchorPoint(piece && piece->isMainlyOnLeftSide() ? QPointF(0, 0.5) : QPointF(1, 0.5));
}

QFont PieLabelLayer::labelFont()
{
    QFont font;
    font.setPixelSize(int(fontSize));
    return font;
}

bool PieLabelLayer::printing() const
{
    return m_pieDiagramLayer && m_pieDiagramLayer->printing();
}

bool PieLabelLayer::isLeftOfPie() const
{
    return m_piePieceLayer && m_piePieceLayer->isMainlyOnLeftSide();
}

QColor PieLabelLayer::labelColor() const
{
    return printing() ? QColor(Qt::black) : QColor(Qt::white);
}

QColor PieLabelLayer::valueLabelColor() const
{
    QColor colour = labelColor();
    colour.setAlphaF(0.5);
    return colour;
}

void PieLabelLayer::calculateAndSetRequiredSize()
{
    const QSizeF name = textSize(m_label);
    const QSizeF value = textSize(m_valueLabel);
    setBounds(QRectF(0, 0, std::min(maximumWidth, value.width() + valueGap + name.width()), std::min(value.height(), name.height()) + 2));
    setNeedsDisplay();
}

float PieLabelLayer::sortOrderForAlign() const
{
    const float c = m_piePieceLayer ? m_piePieceLayer->centerAngle() : 0;
    if (c < 0)
        return 0;
    if (c < 90)
        return c;
    if (c < 180)
        return 1000 - c;
    if (c < 270)
        return c + 2000;
    return 3000 - c;
}

appkit::Layer* PieLabelLayer::lineLayer(QPointer<appkit::Layer>& line)
{
    if (!line) {
        line = new appkit::Layer;
        QColor grey = printing() ? QColor(Qt::black) : QColor(Qt::white);
        grey.setAlphaF(0.75);
        line->setBackgroundColor(grey);
        addSublayer(line);
    }
    return line;
}

void PieLabelLayer::updateLineToLayers()
{
    const auto drop = [](QPointer<appkit::Layer>& line) {
        if (line)
            line->removeFromSuperlayer();
        line = nullptr;
    };
    if (isHidden()) {
        drop(m_horizontalLineToLayer);
        drop(m_verticalLineToLayer);
        return;
    }
    // Connector frames are in the label's coordinates: the pie's less the label's origin.
    const QRectF fr = frame();
    const QPointF to = m_lineToPoint - fr.topLeft();
    const double middle = fr.height() / 2;
    const double attachX = isLeftOfPie() ? fr.width() + 3 : -3;
    lineLayer(m_horizontalLineToLayer)->setFrame(QRectF(std::min(to.x(), attachX), middle, std::abs(attachX - to.x()), 1));
    if (std::abs(attachX - to.x()) > 2) {
        const bool top = m_piePieceLayer && m_piePieceLayer->isMainlyOnTopSide();
        const QRectF vertical = top ? QRectF(to.x(), to.y(), 1, middle - to.y() + 1) : QRectF(to.x(), middle, 1, to.y() - middle);
        lineLayer(m_verticalLineToLayer)->setFrame(vertical.normalized());
    } else {
        drop(m_verticalLineToLayer);
    }
}

void PieLabelLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    const QSizeF name = textSize(m_label);
    const QSizeF value = textSize(m_valueLabel);
    const appkit::UprightPainting upright(painter, b);
    painter.setFont(labelFont());
    const QRectF nameRect(b.x(), b.y(), std::max(0.0, b.width() - value.width() - valueGap), name.height());
    const QRectF valueRect(b.x() + b.width() - value.width(), b.y(), value.width(), value.height());
    const QString shownName = QFontMetricsF(painter.font()).elidedText(m_label, Qt::ElideMiddle, nameRect.width());
    const int nameAlignment = (isLeftOfPie() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    // A soft shadow below to the right, as the other diagram labels have.
    painter.setPen(QColor(0, 0, 0, printing() ? 0 : 160));
    painter.drawText(nameRect.translated(1.5, 1.5), nameAlignment, shownName);
    painter.drawText(valueRect.translated(1.5, 1.5), Qt::AlignLeft | Qt::AlignTop, m_valueLabel);
    painter.setPen(labelColor());
    painter.drawText(nameRect, nameAlignment, shownName);
    painter.setPen(valueLabelColor());
    painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignTop, m_valueLabel);
}
