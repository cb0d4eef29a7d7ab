#pragma once

#include <QImage>
#include <QList>
#include <QPicture>
#include <QSizeF>

#include <variant>

class QPainter;

namespace appkit {

// A picture as the interface deals in it: a size in points and one or more representations of
// it, bitmaps or recorded drawings. A bitmap is a picture of its own size (hence the implicit
// conversion); a null picture has no representation.
class Image {
public:
    using Representation = std::variant<QImage, QPicture>;

    Image() = default;
    Image(const QImage& bitmap); // NOLINT: a bitmap is a picture
    Image(QSizeF size, QList<Representation> representations);

    bool isNull() const { return m_representations.isEmpty(); }
    QSizeF size() const { return m_size; }
    const QList<Representation>& representations() const { return m_representations; }
    // The first bitmap among the representations; null when there is none.
    QImage firstBitmap() const;

    // Draws the first representation stretched into the rectangle.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QSizeF m_size;
    QList<Representation> m_representations;
};

} // namespace appkit
