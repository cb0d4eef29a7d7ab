#pragma once

#include <QImage>
#include <QString>

class Application;

// An application of the diary as the usage table shows it: its icon from the desktop, drawn
// once per identifier and process (misses too), and its name beside it.
namespace ApplicationMacOSHelper {

inline constexpr int iconWidth = 19;
inline constexpr int iconHeight = 17;

// A 19 by 17 image with the 16 by 16 icon one point from the bottom; null when the
// application has no identifier, no desktop entry or no icon.
QImage icon(const Application* application);
// How many icons were looked up on the desktop since the process started (for tests of the cache).
int iconLookups();

} // namespace ApplicationMacOSHelper
