#pragma once

#include <functional>

namespace appkit {

// The system beep, which tests replace to hear it.
void beep();

// Replaces what beep() does; an empty handler brings the system's beep back.
void setBeepHandler(std::function<void()> handler);

} // namespace appkit
