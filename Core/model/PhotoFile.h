#pragma once

#include "File.h"

class PhotoElementItem;

// The picture of a photo; the importer gives it the extension of the imported picture.
class PhotoFile : public File {
    STORE_ENTITY(PhotoFile)
public:
    STORE_TO_ONE(PhotoElementItem, item, setItem)

protected:
    QString defaultExtension() const override { return QStringLiteral("png"); }
};
