#pragma once

#include "platform/appkit/DisplayFade.h"

#include <QMutex>

// The white flash of a capture: a reservation of the display fade and the fades to white and
// back. Made for one flash; every operation runs under the fader's own lock.
class DisplayFader {
public:
    DisplayFader() = default;
    ~DisplayFader();

    DisplayFader(const DisplayFader&) = delete;
    DisplayFader& operator=(const DisplayFader&) = delete;

    // Reserves the display fade for one second unless a reservation is held; false when refused.
    bool aquireToken();
    // Returns a held reservation; false when refused, and the reservation then still counts as held.
    bool releaseToken();
    // Fades the screens from normal to solid white in 0.3 seconds and waits until done.
    bool fadeSolid();
    // Fades the screens from solid white back to normal in 0.3 seconds and waits until done.
    bool fadeNormal();
    // Returns a held reservation.
    void dispose();

    bool hasToken() const;

private:
    bool acquireLocked();
    bool releaseLocked();
    bool fadeLocked(double fromBlend, double toBlend);

    mutable QMutex m_mutex;
    appkit::DisplayFade::Token m_token = 0;
    bool m_hasToken = false;
};
