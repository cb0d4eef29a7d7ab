#include "KSImagesHelper.h"

#include <QPainter>

void KSImagesHelper::drawPlattformImage(QPainter& painter, const appkit::Image& image, const QRectF& rect, int compositeMode, double fraction)
{
    painter.save();
    painter.setCompositionMode(compositeMode == 0 ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
    painter.setOpacity(painter.opacity() * fraction);
    image.draw(painter, rect);
    painter.restore();
}
