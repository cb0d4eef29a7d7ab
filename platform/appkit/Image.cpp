#include "Image.h"

#include <QPainter>

namespace appkit {

Image::Image(const QImage& bitmap)
    : m_size(bitmap.deviceIndependentSize())
{
    if (!bitmap.isNull())
        m_representations.append(bitmap);
}

Image::Image(QSizeF size, QList<Representation> representations)
    : m_size(size)
    , m_representations(std::move(representations))
{
}

QImage Image::firstBitmap() const
{
    for (const Representation& representation : m_representations) {
        if (const QImage* bitmap = std::get_if<QImage>(&representation))
            return *bitmap;
    }
    return {};
}

void Image::draw(QPainter& painter, const QRectF& rect) const
{
    if (isNull())
        return;
    if (const QImage* bitmap = std::get_if<QImage>(&m_representations.first())) {
        painter.drawImage(rect, *bitmap);
        return;
    }
    QPicture drawing = std::get<QPicture>(m_representations.first()); // playing needs a copy of its own
    const QRectF bounds = drawing.boundingRect();
    if (bounds.isEmpty())
        return;
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / bounds.width(), rect.height() / bounds.height());
    painter.translate(-bounds.topLeft());
    drawing.play(&painter);
    painter.restore();
}

} // namespace appkit
