#pragma once

#include <QRect>

#include <optional>

namespace appkit {

// The frame of the main screen in screen pixels, or none when there is no screen. Safe to ask
// from any thread: the frame is kept up to date on the application's thread.
std::optional<QRect> mainScreenFrame();

} // namespace appkit
