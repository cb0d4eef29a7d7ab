#include "LayerDrawing.h"

#include <QPainter>

namespace appkit {

UprightPainting::UprightPainting(QPainter& painter, const QRectF& rect)
    : m_painter(painter)
{
    m_painter.save();
    m_painter.translate(0, rect.top() + rect.bottom());
    m_painter.scale(1, -1);
}

UprightPainting::~UprightPainting()
{
    m_painter.restore();
}

void drawImageUpright(QPainter& painter, const QRectF& target, const QImage& image)
{
    const UprightPainting upright(painter, target);
    painter.drawImage(target, image);
}

} // namespace appkit
