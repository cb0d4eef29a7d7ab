#include "FeelingFaces.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace FeelingFaces {
namespace {

const char* const baseNames[] = {"FeelingVeryBad", "FeelingBad", "FeelingNormal", "FeelingGood", "FeelingVeryGood"};

QColor faceColor(int value)
{
    switch (value) {
    case -2:
        return QColor(220, 60, 50);
    case -1:
        return QColor(240, 140, 50);
    case 1:
        return QColor(150, 200, 60);
    case 2:
        return QColor(60, 170, 70);
    default:
        return QColor(245, 205, 60);
    }
}

QImage drawFace(int value, bool active)
{
    QImage image(imageSize, imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = faceColor(value);
    if (!active) {
        const int grey = qGray(fill.rgb());
        fill = QColor(grey, grey, grey);
    }
    const qreal s = imageSize;
    painter.setPen(QPen(fill.darker(160), s / 24));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    // Eyes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill.darker(300));
    painter.drawEllipse(QRectF(s * 0.31, s * 0.32, s * 0.1, s * 0.14));
    painter.drawEllipse(QRectF(s * 0.59, s * 0.32, s * 0.1, s * 0.14));
    // The mouth bends with the value: down for bad, up for good.
    QPainterPath mouth;
    const qreal y = s * 0.68;
    mouth.moveTo(s * 0.3, y);
    mouth.quadTo(s * 0.5, y + value * s * 0.08, s * 0.7, y);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(fill.darker(300), s / 16, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(mouth);
    return image;
}

int validValue(int value)
{
    return value >= -2 && value <= 2 ? value : 0;
}

} // namespace

QString imageName(int value, bool active)
{
    return QString::fromLatin1(baseNames[validValue(value) + 2]) + (active ? QString() : QStringLiteral("Gray")) + QStringLiteral(".png");
}

QImage image(int value, bool active)
{
    static QHash<QString, QImage> images;
    const QString name = imageName(value, active);
    auto found = images.find(name);
    if (found == images.end())
        found = images.insert(name, drawFace(validValue(value), active));
    return *found;
}

} // namespace FeelingFaces
