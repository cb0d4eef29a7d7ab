#include "FittedImageView.h"

#include <QPainter>
#include <QPaintEvent>

namespace appkit {

FittedImageView::FittedImageView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void FittedImageView::setImage(const QImage& image)
{
    m_image = image;
    m_scaled = {};
    update();
}

QRect FittedImageView::fittedRect(const QSize& picture, const QRect& room)
{
    if (picture.isEmpty() || room.isEmpty())
        return {};
    const QSize size = picture.scaled(room.size(), Qt::KeepAspectRatio);
    return QRect(room.topLeft() + QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2), size);
}

QRect FittedImageView::imageRect() const
{
    return fittedRect(m_image.size(), rect());
}

void FittedImageView::paintEvent(QPaintEvent*)
{
    const QRect target = imageRect();
    if (target.isEmpty())
        return;
    const QSize pixels = target.size() * devicePixelRatioF();
    if (m_scaled.size() != pixels) {
        m_scaled = QPixmap::fromImage(m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), m_scaled);
}

} // namespace appkit
