#pragma once

#include <QColor>
#include <QtGlobal>

#include <optional>

namespace appkit {

// Fading of every screen to a solid colour and back, shown as windows of this process over all
// screens. A fade needs a reservation; a reservation ends by itself after its time, and when it
// ends or is returned the screens return to normal, so that no colour can stay on the screens.
class DisplayFade {
public:
    using Token = quint32;

    DisplayFade() = delete;

    // A reservation for the given time; none while another reservation has not yet ended.
    static std::optional<Token> acquireReservation(double seconds);

    // Returns the reservation. False when the token is not the reservation held: it ended
    // already or was returned.
    static bool releaseReservation(Token token);

    // Fades from one blend to another (0 normal, 1 the solid colour) in the given time and waits
    // until it is done. False when the token is not the reservation held or there is no screen to
    // fade. May be called from any thread.
    static bool fade(Token token, double seconds, double fromBlend, double toBlend, const QColor& color);
};

} // namespace appkit
