#pragma once

#include "ScreenGrabber.h"

#include <QMutex>

namespace appkit {

// Grabs through the X server. Window contents are kept off screen by the Composite extension
// (automatic redirection, set up at the first preparation and kept while the grabber lives), so
// that the parts of other windows that a left-out window covers can be put back from their
// own contents.
class X11ScreenGrabber final : public ScreenGrabber {
public:
    // None, with the reason, when there is no X server to talk to.
    static std::shared_ptr<X11ScreenGrabber> open(QString* failure);

    ~X11ScreenGrabber() override;

    void prepare() override;
    QImage grab(const QRect& rect, const WindowOwners& leftOut, foundation::Error* error) override;

    struct Connection;

private:
    explicit X11ScreenGrabber(std::unique_ptr<Connection> connection);

    void prepareLocked();

    QMutex m_mutex;
    std::unique_ptr<Connection> m_x;
};

} // namespace appkit
