#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Pictures of the screen without the windows of the main program and the agent, as JPEG data,
// optionally with a white flash of the screens and the shutter sound; the white is never part of
// the picture. The data is what the screen-capture element stores. Captures may run on any
// thread; adding them to an element runs on the element's thread.
class ScreenCaptureElement;
class ScreenCaptureElementItem;

class ScreenCaptureHelper {
public:
    ScreenCaptureHelper() = delete;

    // The names of the processes whose windows every capture leaves out.
    static QStringList diaryProcessNames();

    // The rectangle in global screen coordinates (origin at the top left of the main screen).
    // The flag adds the flash and the sound; the program's windows are left out either way.
    // Empty data when nothing could be captured, with the reason in the error.
    static QByteArray captureScreenInRect(const QRectF& rect, bool hidingDiaryWindows, foundation::Error* error = nullptr);

    // The same for the main screen, or for every screen when there is no main screen.
    static QByteArray captureScreenHidingDiaryWindows(bool hidingDiaryWindows, foundation::Error* error = nullptr);

    // Captures the rectangle with the flash and the sound and adds the picture at the end of the
    // element; nothing is saved. Nothing is added when nothing could be captured.
    static ScreenCaptureElementItem* captureScreenRect(const QRectF& rect, ScreenCaptureElement* element, foundation::Error* error = nullptr);
    // The same for the main screen, or every screen when there is no main screen.
    static ScreenCaptureElementItem* captureScreen(ScreenCaptureElement* element, foundation::Error* error = nullptr);
    // The JPEG data as a new item at the position (the not-found index: at the end), with its
    // preview; nothing is saved. Nothing is added for data that is no picture. Main thread.
    static ScreenCaptureElementItem* importImageData(const QByteArray& data, ScreenCaptureElement* element, qint64 index,
                                                     foundation::Error* error = nullptr);

    static QSizeF proportionallyScaleSize(QSizeF size, QSizeF bounds);

    static QString userPenetrationTimerName();
};
