#pragma once

#include "File.h"

class CameraImageElementItem;

// The picture of a camera image.
class CameraImageFile : public File {
    STORE_ENTITY(CameraImageFile)
public:
    STORE_TO_ONE(CameraImageElementItem, item, setItem)

protected:
    QString defaultExtension() const override { return QStringLiteral("jpeg"); }
};
