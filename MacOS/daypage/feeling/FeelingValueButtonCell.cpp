#include "FeelingValueButtonCell.h"

#include "FeelingFaces.h"

#include "Core/images/ImageSizeHelper.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

// The face's shadow, drawn once per image.
QImage withShadow(const QImage& image, QSize size)
{
    constexpr qreal blur = 3.0;
    constexpr qreal offset = 2.5;
    QImage shadowed(size + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    shadowed.fill(Qt::transparent);
    QPainter painter(&shadowed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A soft shadow: the face's outline in faint black, spread by a few offsets.
    QImage mask = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter maskPainter(&mask);
    maskPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    maskPainter.fillRect(mask.rect(), QColor(0, 0, 0));
    maskPainter.end();
    painter.setOpacity(0.25 / 3);
    for (qreal spread : {-blur / 2, 0.0, blur / 2})
        painter.drawImage(QPointF(offset + spread + 2, offset + spread + 2), mask);
    painter.setOpacity(1.0);
    painter.drawImage(QRectF(QPointF(2, 2), QSizeF(size)), image);
    return shadowed;
}

} // namespace

FeelingValueButtonCell::FeelingValueButtonCell(int tag, QWidget* parent)
    : QAbstractButton(parent)
    , m_tag(tag)
{
    if (tag < -2 || tag > 2)
        error(QStringLiteral("invalid value"));
    m_activeImage = FeelingFaces::image(tag, true);
    m_inactiveImage = FeelingFaces::image(tag, false);
    setCheckable(true);
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("feeling%1").arg(tag));
}

QSize FeelingValueButtonCell::sizeHint() const
{
    return {44, 44};
}

bool FeelingValueButtonCell::rowHasFocus() const
{
    const QWidget* row = parentWidget();
    return row && row->hasFocus();
}

void FeelingValueButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    const bool mouseInside = underMouse();
    const bool mouseInRow = parentWidget() && parentWidget()->underMouse();
    const bool background = mouseInside || (!mouseInRow && rowHasFocus() && isChecked());
    m_background = background;
    if (background) {
        QPainterPath rounded;
        rounded.addRoundedRect(frame, backgroundRadius, backgroundRadius);
        painter.fillPath(rounded, rowHasFocus() ? palette().color(QPalette::Highlight) : QColor(0, 0, 0, qRound(0.05 * 255)));
    }
    const QImage& image = isChecked() ? m_activeImage : m_inactiveImage;
    const QRectF inset = frame.adjusted(imageInset, imageInset, -imageInset, -imageInset);
    const QSizeF fitted = ImageSizeHelper::proportionallyScaleSize(QSizeF(image.size()), inset.size());
    const QRectF target(inset.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.setOpacity(isChecked() ? 1.0 : 0.3);
    const QImage shadowed = withShadow(image, fitted.toSize());
    painter.drawImage(target.topLeft() - QPointF(2, 2), shadowed);
}

void FeelingValueButtonCell::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void FeelingValueButtonCell::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
