#pragma once

#include "DiaryObject.h"

class ScreenCaptureElement;
class ScreenCaptureFile;
class ScreenCaptureThumbnailFile;

// A capture of the screen on a day, with its preview. Deleting the item deletes both files.
class ScreenCaptureElementItem : public DiaryObject {
    STORE_ENTITY(ScreenCaptureElementItem)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_ATTRIBUTE(QDateTime, date, setDate)
    STORE_TO_ONE(ScreenCaptureFile, file, setFile)
    STORE_TO_ONE(ScreenCaptureThumbnailFile, thumbnailFile, setThumbnailFile)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_TO_ONE(ScreenCaptureElement, element, setElement)
};
