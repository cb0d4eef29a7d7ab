#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

// The displays a capture can be taken of: each with a number that stays the same while it is
// attached, its bounds in global screen pixels (origin at the top left of the main display,
// y growing downwards) and whether it is the main display.
struct CaptureDisplay {
    qint64 number = 0;
    QRect bounds;
    bool isMain = false;
};

namespace CaptureDisplays {

// The texts that name a display by where it stands beside the main display.
inline const QString mainDisplayKey = QStringLiteral("MainDisplay");
inline const QString rightDisplayKey = QStringLiteral("RightDisplay");
inline const QString leftDisplayKey = QStringLiteral("LeftDisplay");
inline const QString bottomDisplayKey = QStringLiteral("BottomDisplay");
inline const QString topDisplayKey = QStringLiteral("TopDisplay");
// A display that overlaps the main one; shown as it stands, not looked up.
inline const QString overlappingDisplayTitle = QStringLiteral("???");

// The attached displays in the system's order; tests may replace the source.
QList<CaptureDisplay> displays();
void setSource(std::function<QList<CaptureDisplay>()> source);

// Orders by the bounds' origin: by x, then by y.
bool compareScreenPos(const CaptureDisplay& first, const CaptureDisplay& second);
QList<CaptureDisplay> sortedByPosition(QList<CaptureDisplay> displays);

// The key of the text that names the display beside the main display, or the plain title of a
// display that overlaps it.
QString positionKey(const CaptureDisplay& display, const QRect& mainBounds);

} // namespace CaptureDisplays
