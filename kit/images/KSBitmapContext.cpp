#include "KSBitmapContext.h"

KSBitmapContext::KSBitmapContext(QSizeF size, const QColorSpace& colorSpace)
    : m_image(int(size.width()), int(size.height()), QImage::Format_ARGB32_Premultiplied)
{
    if (m_image.isNull())
        return;
    m_image.setColorSpace(colorSpace.isValid() ? colorSpace : QColorSpace(QColorSpace::SRgb));
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
}

KSBitmapContext::~KSBitmapContext()
{
    if (m_painter.isActive())
        m_painter.end();
}

QImage KSBitmapContext::takeImage()
{
    if (m_painter.isActive())
        m_painter.end();
    return std::exchange(m_image, QImage());
}
