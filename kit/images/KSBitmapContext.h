#pragma once

#include <QColorSpace>
#include <QImage>
#include <QPainter>

// An off-screen bitmap with a painter on it: 8 bits per component, premultiplied alpha.
// Drawing ends when the context is turned into an image or goes.
class KSBitmapContext {
public:
    // Width and height are truncated to whole pixels; an invalid colour space means device RGB.
    explicit KSBitmapContext(QSizeF size, const QColorSpace& colorSpace = {});
    ~KSBitmapContext();

    KSBitmapContext(const KSBitmapContext&) = delete;
    KSBitmapContext& operator=(const KSBitmapContext&) = delete;

    QPainter& painter() { return m_painter; }
    QSize size() const { return m_image.size(); }
    // Ends drawing and answers the pixels; the context cannot be drawn into afterwards.
    QImage takeImage();

private:
    QImage m_image;
    QPainter m_painter;
};
