#include "StatusItemIcon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace StatusItemIcon {
namespace {

// The badge, in the icon's coordinates with the origin at the lower left.
constexpr qreal badgeX = 4;
constexpr qreal badgeY = 0;
constexpr qreal badgeSize = 12;

QImage drawIcon(bool highlighted)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // An open book: dark on the bar, light on the highlight of the open menu.
    const QColor ink = highlighted ? QColor(250, 250, 250) : QColor(60, 40, 20);
    const QColor paper = highlighted ? QColor(60, 90, 160) : QColor(250, 245, 230);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(paper);
    const qreal middle = size / 2.0;
    QPainterPath left;
    left.moveTo(middle, 5);
    left.cubicTo(middle - 3, 3, middle - 7, 3, 2, 4.5);
    left.lineTo(2, 17.5);
    left.cubicTo(middle - 7, 16, middle - 3, 16, middle, 18.5);
    left.closeSubpath();
    painter.drawPath(left);
    painter.drawPath(QTransform(-1, 0, 0, 1, size, 0).map(left));
    return image;
}

} // namespace

QImage menuBarIcon(bool highlighted)
{
    static const QImage plain = drawIcon(false);
    static const QImage open = drawIcon(true);
    return highlighted ? open : plain;
}

BadgeColor badgeColor(int count, bool showBadge, bool blinking, int blinkState)
{
    if (count <= 0 || !showBadge)
        return BadgeColor::None;
    if (!blinking)
        return BadgeColor::Blue;
    return blinkState == 0 ? BadgeColor::Red : BadgeColor::Orange;
}

QColor colorOf(BadgeColor color)
{
    switch (color) {
    case BadgeColor::Red:
        return QColor(Qt::red);
    case BadgeColor::Orange:
        return QColor(255, 128, 0);
    case BadgeColor::Blue:
        return QColor(Qt::blue);
    case BadgeColor::None:
        break;
    }
    return QColor();
}

QImage iconWithBadge(const QImage& icon, int count, bool showBadge, bool blinking, int blinkState)
{
    QImage copy = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const BadgeColor color = badgeColor(count, showBadge, blinking, blinkState);
    if (color == BadgeColor::None)
        return copy;
    QPainter painter(&copy);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal height = copy.height();
    // From the lower-left origin of the icon's space to the painter's top-left one.
    const QRectF oval(badgeX, height - badgeY - badgeSize, badgeSize, badgeSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorOf(color));
    painter.drawEllipse(oval);

    QFont font;
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString text = QString::number(count);
    const QFontMetricsF metrics(font);
    const qreal x = badgeX + badgeSize / 2 - metrics.horizontalAdvance(text) / 2 + 1;
    // The text's box stands on y = -1, below the badge's bottom edge.
    const qreal bottom = height + 1;
    painter.drawText(QPointF(x, bottom - metrics.descent()), text);
    return copy;
}

} // namespace StatusItemIcon
