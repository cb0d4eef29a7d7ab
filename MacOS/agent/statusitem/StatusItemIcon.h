#pragma once

#include <QColor>
#include <QImage>

// The status item's pictures: the program's icon, plain or as it shows while the menu is open,
// and the badge that counts the views waiting for the user.
namespace StatusItemIcon {

// The edge of the square icon in pixels.
inline constexpr int size = 22;

// "MenuBarIcon" and, with the flag, "MenuBarIconHighlighted".
QImage menuBarIcon(bool highlighted);

enum class BadgeColor { None, Red, Orange, Blue };

// The badge's colour: none without a count or with the badge turned off; red and orange by the
// phase while it blinks, blue while it does not.
BadgeColor badgeColor(int count, bool showBadge, bool blinking, int blinkState);
QColor colorOf(BadgeColor color);

// A copy of the icon with the count drawn in the badge.
QImage iconWithBadge(const QImage& icon, int count, bool showBadge, bool blinking, int blinkState);

} // namespace StatusItemIcon
