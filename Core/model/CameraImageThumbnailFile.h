#pragma once

#include "File.h"

class CameraImageElementItem;

// The small preview of a camera image.
class CameraImageThumbnailFile : public File {
    STORE_ENTITY(CameraImageThumbnailFile)
public:
    STORE_TO_ONE(CameraImageElementItem, item, setItem)

protected:
    QString defaultExtension() const override { return QStringLiteral("jpeg"); }
};
