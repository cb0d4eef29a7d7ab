#pragma once

#include <Qt>

namespace sys {

// The modifier keys held right now. Asking needs the GUI application (on X11 it asks the
// server); without one, or where the platform cannot tell before a window has focus (Wayland),
// no key counts as held. The environment variable LORVENDALE_KEYBOARD_MODIFIERS ("alt",
// "shift", "control", "meta", comma-separated, or "none") stands in for the keyboard when set.
namespace KeyboardModifiers {

inline constexpr char overrideVariable[] = "LORVENDALE_KEYBOARD_MODIFIERS";

Qt::KeyboardModifiers current();
// The Option key of the other platform is the Alt key here.
bool optionKeyHeld();
bool shiftKeyHeld();

// Reads the stand-in text; exposed for tests.
Qt::KeyboardModifiers parse(const QByteArray& text);

} // namespace KeyboardModifiers

} // namespace sys
