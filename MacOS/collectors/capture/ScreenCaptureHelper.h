#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Pictures of the screen without the windows of the main program and the agent, as JPEG data,
// optionally with a white flash of the screens and the shutter sound; the white is never part of
// the picture. The data is what the screen-capture element stores. May run on any thread.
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

    static QSizeF proportionallyScaleSize(QSizeF size, QSizeF bounds);

    static QString userPenetrationTimerName();
};
