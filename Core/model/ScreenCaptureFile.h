#pragma once

#include "File.h"

class ScreenCaptureElementItem;

// The picture of a screen capture.
class ScreenCaptureFile : public File {
    STORE_ENTITY(ScreenCaptureFile)
public:
    STORE_TO_ONE(ScreenCaptureElementItem, item, setItem)

protected:
    QString defaultExtension() const override { return QStringLiteral("jpg"); }
};
