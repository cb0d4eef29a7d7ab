#include "KSStringDrawingHelper.h"

namespace {

void drawEmbossed(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font, int alignment, int wordWrap,
    float embossStrength, float opacity, const QColor& textColor, const QColor& embossColor, double embossOffset)
{
    QColor emboss = embossColor;
    emboss.setAlphaF(embossStrength * opacity);
    KSStringDrawingHelper::drawString(painter, text, rect.translated(0.0, embossOffset), font, emboss, alignment, wordWrap);
    QColor color = textColor;
    color.setAlphaF(opacity);
    KSStringDrawingHelper::drawString(painter, text, rect, font, color, alignment, wordWrap);
}

} // namespace

void KSStringDrawingHelper::drawBlackEmbossedString(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
    int alignment, int wordWrap, float embossStrength, float opacity)
{
    drawEmbossed(painter, text, rect, font, alignment, wordWrap, embossStrength, opacity, Qt::black, Qt::white, 1.0);
}

void KSStringDrawingHelper::drawWhiteEmbossedString(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
    int alignment, int wordWrap, float embossStrength, float opacity)
{
    drawEmbossed(painter, text, rect, font, alignment, wordWrap, embossStrength, opacity, Qt::white, Qt::black, -1.0);
}
