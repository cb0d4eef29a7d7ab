#pragma once

#include "platform/foundation/Error.h"

#include <QImage>
#include <QRect>
#include <QStringList>

#include <memory>

namespace appkit {

// Whose windows a grab leaves out: the windows of processes with these names (compared
// exactly) and, when asked, every window of this process.
struct WindowOwners {
    QStringList processNames;
    bool includingThisProcess = true;
};

// Takes pictures of the screen composed of the on-screen windows except those of some owners,
// so that what lies behind the left-out windows shows.
class ScreenGrabber {
public:
    static inline const QString errorDomain = QStringLiteral("ScreenGrabber");
    enum ErrorCode { NotAvailable = 1, NothingToCapture = 2, CaptureFailed = 3 };

    virtual ~ScreenGrabber();

    // Gets ready to see windows that other windows cover. The first preparation may take a
    // moment while the other programs draw their covered parts; later ones return at once.
    virtual void prepare() {}

    // The picture of the rectangle in global screen coordinates (origin at the top left of the
    // main screen), clipped to the screens, without the windows of the given owners. A null
    // image when nothing could be captured, with the reason in the error. May run on any thread.
    virtual QImage grab(const QRect& rect, const WindowOwners& leftOut, foundation::Error* error) = 0;

    // A rectangle that covers every screen.
    static QRect everything();

    // The machine's grabber: X11 where the session has an X server of its own; otherwise one that
    // reports why capturing is not available.
    static std::shared_ptr<ScreenGrabber> shared();
    // Replaces the shared grabber (for tests); none restores the machine's.
    static void setShared(std::shared_ptr<ScreenGrabber> grabber);
};

// Captures nothing and says why.
class UnavailableScreenGrabber final : public ScreenGrabber {
public:
    explicit UnavailableScreenGrabber(QString reason) : m_reason(std::move(reason)) {}
    QImage grab(const QRect& rect, const WindowOwners& leftOut, foundation::Error* error) override;

private:
    QString m_reason;
};

// A grabber error with a description.
foundation::Error screenGrabberError(ScreenGrabber::ErrorCode code, const QString& description);

} // namespace appkit
