#include "KSStringDrawingHelper.h"

#include <QFontMetricsF>

namespace {

// Large enough for any text, small enough for the layout's arithmetic.
constexpr double unlimitedExtent = 16777215.0;

} // namespace

QSizeF KSStringDrawingHelper::sizeOfString(const QString& text, const QFont& font, QSizeF constraint)
{
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(QPointF(0.0, 0.0), constraint), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text).size();
}

QSizeF KSStringDrawingHelper::sizeOfString(const QString& text, const QFont& font)
{
    return sizeOfString(text, font, QSizeF(unlimitedExtent, unlimitedExtent));
}
