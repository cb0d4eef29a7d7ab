#pragma once

#include "File.h"

class PhotoElementItem;

// The small preview of a photo.
class PhotoThumbnailFile : public File {
    STORE_ENTITY(PhotoThumbnailFile)
public:
    STORE_TO_ONE(PhotoElementItem, item, setItem)

protected:
    QString defaultExtension() const override { return QStringLiteral("jpeg"); }
};
