#pragma once

#include "File.h"

class ScreenCaptureElementItem;

// The small preview of a screen capture.
class ScreenCaptureThumbnailFile : public File {
    STORE_ENTITY(ScreenCaptureThumbnailFile)
public:
    STORE_TO_ONE(ScreenCaptureElementItem, item, setItem)

protected:
    QString defaultExtension() const override { return QStringLiteral("jpg"); }
};
