#include "TextOutline.h"

#include <QTransform>

#include <cmath>

namespace appkit {

QPainterPath textOutline(const QString& string, const QFont& font)
{
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), font, string);
    // The glyphs come with the y axis pointing down: flip them upright and to the origin.
    const QRectF drawn = glyphs.boundingRect();
    const QTransform upright(1, 0, 0, -1, -std::round(drawn.left()), std::round(drawn.bottom()));
    return upright.map(glyphs);
}

} // namespace appkit
