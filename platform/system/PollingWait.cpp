#include "PollingWait.h"

#include <thread>

namespace sys::PollingWait {

void sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

bool pollUntil(int checks, const std::function<bool()>& condition, std::chrono::milliseconds interval, const Sleeper& sleep)
{
    for (int check = 0; check < checks; ++check) {
        if (check > 0)
            sleep(interval);
        if (condition())
            return true;
    }
    return false;
}

int checksWithin(double seconds)
{
    const auto milliseconds = static_cast<long long>(seconds * 1000.0);
    if (milliseconds <= 0)
        return 0;
    const long long interval = checkInterval.count();
    return static_cast<int>((milliseconds + interval - 1) / interval);
}

} // namespace sys::PollingWait
