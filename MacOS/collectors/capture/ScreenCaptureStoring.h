#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <optional>

class Diary;
class ScreenCaptureElementItem;

// Screen captures kept in today's screen-capture element, each stored and saved as a step of
// its own: either the capture is in the diary with its picture and preview and the kind's
// "LastCapture" says when, or nothing of it is (no item, no file, "LastCapture" as it was).
// Main thread, on the store's context.
class ScreenCaptureStoring {
public:
    ScreenCaptureStoring() = delete;

    static inline const QString lastCaptureKey = QStringLiteral("LastCapture");
    // Captured data beyond this is refused: more than any screen's JPEG needs.
    static constexpr qsizetype maximumCapturedDataSize = 64 * 1024 * 1024;

    // Stores the JPEG data at the end of today's element (day and element made when missing)
    // and saves. Unsaved changes made by others are saved first, so that a failure rolls back
    // only this capture; when they cannot be saved the capture is refused and they stay.
    static ScreenCaptureElementItem* storeCapturedData(Diary* diary, const QByteArray& data, foundation::Error* error = nullptr);

    // Captures the rectangle (none: the main screen) with the flash and the sound and stores it.
    // A capture or store that fails beeps and is logged.
    static ScreenCaptureElementItem* captureIntoToday(Diary* diary, const std::optional<QRectF>& rect = std::nullopt);
};
