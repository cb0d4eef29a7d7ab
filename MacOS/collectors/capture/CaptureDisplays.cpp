#include "CaptureDisplays.h"

#include "platform/foundation/StableHash.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace CaptureDisplays {
namespace {

std::function<QList<CaptureDisplay>()>& source()
{
    static std::function<QList<CaptureDisplay>()> replaced;
    return replaced;
}

QList<CaptureDisplay> systemDisplays()
{
    QList<CaptureDisplay> displays;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        CaptureDisplay display;
        display.number = qint64(foundation::stableHash(QStringView(screen->name())) & 0x7fffffff);
        display.bounds = QRect(geometry.topLeft() * ratio, geometry.size() * ratio);
        display.isMain = screen == primary;
        displays.append(display);
    }
    return displays;
}

} // namespace

QList<CaptureDisplay> displays()
{
    return source() ? source()() : systemDisplays();
}

void setSource(std::function<QList<CaptureDisplay>()> replacement)
{
    source() = std::move(replacement);
}

bool compareScreenPos(const CaptureDisplay& first, const CaptureDisplay& second)
{
    const QPoint a = first.bounds.topLeft();
    const QPoint b = second.bounds.topLeft();
    return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
}

QList<CaptureDisplay> sortedByPosition(QList<CaptureDisplay> displays)
{
    std::stable_sort(displays.begin(), displays.end(), compareScreenPos);
    return displays;
}

QString positionKey(const CaptureDisplay& display, const QRect& main)
{
    const QRect& bounds = display.bounds;
    // Right and bottom edges as x + width and y + height, not QRect's inner ones.
    const int mainRight = main.x() + main.width();
    const int mainBottom = main.y() + main.height();
    if (display.isMain)
        return mainDisplayKey;
    if (bounds.x() >= mainRight)
        return rightDisplayKey;
    if (main.x() >= bounds.x() + bounds.width())
        return leftDisplayKey;
    if (bounds.y() >= mainBottom)
        return bottomDisplayKey;
    if (main.y() >= bounds.y() + bounds.height())
        return topDisplayKey;
    return overlappingDisplayTitle;
}

} // namespace CaptureDisplays
