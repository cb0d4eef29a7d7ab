#pragma once

#include "DiaryObject.h"

class CameraImageElement;
class CameraImageFile;
class CameraImageThumbnailFile;

// A picture taken with the camera on a day, with its preview. Deleting the item deletes both files.
class CameraImageElementItem : public DiaryObject {
    STORE_ENTITY(CameraImageElementItem)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_ATTRIBUTE(QDateTime, date, setDate)
    STORE_TO_ONE(CameraImageFile, file, setFile)
    STORE_TO_ONE(CameraImageThumbnailFile, thumbnailFile, setThumbnailFile)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_TO_ONE(CameraImageElement, element, setElement)
};
