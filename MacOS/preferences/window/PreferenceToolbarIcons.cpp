#include "PreferenceToolbarIcons.h"

#include "PreferenceWindowController.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Every image is drawn on a canvas of this many units a side.
constexpr qreal canvas = 32;

using Drawing = std::function<void(QPainter&)>;

QIcon iconFromDrawing(const Drawing& draw)
{
    QIcon icon;
    // The window's own scale and twice it, for screens of double density.
    for (const int side : {32, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / canvas, side / canvas);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QLinearGradient verticalGradient(qreal top, qreal bottom, const QColor& light, const QColor& dark)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, dark);
    return gradient;
}

// A sheet with a folded corner and lines of writing: the layout of the day page.
void drawPage(QPainter& painter)
{
    QPainterPath sheet;
    sheet.moveTo(6, 2);
    sheet.lineTo(20, 2);
    sheet.lineTo(26, 8);
    sheet.lineTo(26, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(110, 110, 110), 1));
    painter.setBrush(verticalGradient(2, 30, Qt::white, QColor(232, 232, 232)));
    painter.drawPath(sheet);
    painter.setBrush(QColor(210, 210, 210));
    painter.drawPolygon(QPolygonF{QPointF(20, 2), QPointF(20, 8), QPointF(26, 8)});
    const QColor lineColors[] = {QColor(92, 140, 60), QColor(70, 140, 210), QColor(200, 80, 110), QColor(150, 150, 150)};
    for (int line = 0; line < 4; ++line) {
        const qreal y = 12 + line * 4.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(lineColors[line]);
        painter.drawRect(QRectF(9, y - 1, 2.5, 2.5));
        painter.setBrush(QColor(160, 160, 160));
        painter.drawRect(QRectF(13, y - 0.5, 10, 1.5));
    }
}

// A gear wheel: the general settings.
void drawGear(QPainter& painter)
{
    constexpr int teeth = 8;
    constexpr qreal outer = 14;
    constexpr qreal inner = 10.5;
    QPainterPath wheel;
    for (int step = 0; step < teeth * 4; ++step) {
        const qreal angle = step * 2 * std::numbers::pi / (teeth * 4);
        const qreal radius = (step % 4 == 1 || step % 4 == 2) ? outer : inner;
        const QPointF point(16 + radius * std::cos(angle), 16 + radius * std::sin(angle));
        if (step == 0)
            wheel.moveTo(point);
        else
            wheel.lineTo(point);
    }
    wheel.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 4.5, 4.5);
    painter.setPen(QPen(QColor(70, 70, 75), 1));
    painter.setBrush(verticalGradient(2, 30, QColor(190, 192, 198), QColor(110, 112, 120)));
    painter.drawPath(wheel.subtracted(hole));
}

// A painter's palette with its colours: the look of the window.
void drawPalette(QPainter& painter)
{
    QPainterPath board;
    board.addEllipse(QRectF(2, 5, 28, 22));
    QPainterPath thumb;
    thumb.addEllipse(QRectF(18, 18, 6, 5));
    painter.setPen(QPen(QColor(120, 80, 40), 1));
    painter.setBrush(verticalGradient(5, 27, QColor(226, 184, 130), QColor(180, 125, 70)));
    painter.drawPath(board.subtracted(thumb));
    const std::pair<QPointF, QColor> paints[] = {
        {QPointF(9, 12), QColor(210, 50, 50)},
        {QPointF(16, 10), QColor(240, 200, 40)},
        {QPointF(23, 12), QColor(60, 150, 60)},
        {QPointF(8, 19), QColor(50, 100, 210)},
    };
    painter.setPen(Qt::NoPen);
    for (const auto& [centre, color] : paints) {
        painter.setBrush(color);
        painter.drawEllipse(centre, 2.8, 2.8);
    }
}

// A padlock: the diary's password.
void drawPadlock(QPainter& painter)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(120, 122, 128), 3.5, Qt::SolidLine, Qt::FlatCap));
    QPainterPath shackle;
    shackle.moveTo(10, 15);
    shackle.lineTo(10, 10);
    shackle.arcTo(QRectF(10, 3, 12, 14), 180, -180);
    shackle.lineTo(22, 15);
    painter.drawPath(shackle);
    painter.setPen(QPen(QColor(150, 110, 20), 1));
    painter.setBrush(verticalGradient(14, 30, QColor(250, 214, 90), QColor(205, 150, 30)));
    painter.drawRoundedRect(QRectF(6, 14, 20, 16), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 65, 10));
    painter.drawEllipse(QPointF(16, 20.5), 2.2, 2.2);
    painter.drawRect(QRectF(15, 21, 2, 5));
}

} // namespace

QIcon PreferenceToolbarIcons::iconForItem(const QString& identifier)
{
    if (identifier == PreferenceWindowController::pageConfigurationItemIdentifier)
        return iconFromDrawing(drawPage);
    if (identifier == PreferenceWindowController::generalItemIdentifier)
        return iconFromDrawing(drawGear);
    if (identifier == PreferenceWindowController::appearanceItemIdentifier)
        return iconFromDrawing(drawPalette);
    if (identifier == PreferenceWindowController::databaseItemIdentifier)
        return iconFromDrawing(drawPadlock);
    return {};
}
