#pragma once

#include <chrono>
#include <functional>

namespace sys {

// Blocking waits that poll a condition while the calling thread sleeps; no events are served.
namespace PollingWait {

using Sleeper = std::function<void(std::chrono::milliseconds)>;

inline constexpr std::chrono::milliseconds checkInterval{100};

// Sleeps the calling thread.
void sleepFor(std::chrono::milliseconds duration);

// Checks the condition up to `checks` times, `interval` apart; true at the first check that holds.
bool pollUntil(int checks, const std::function<bool()>& condition,
               std::chrono::milliseconds interval = checkInterval, const Sleeper& sleep = sleepFor);

// The number of 100 ms checks a wait of the given seconds makes: the milliseconds cut to a
// whole number, divided by 100 and rounded up; none for no time.
int checksWithin(double seconds);

} // namespace PollingWait

} // namespace sys
