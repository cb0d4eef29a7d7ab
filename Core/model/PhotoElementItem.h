#pragma once

#include "DiaryObject.h"

class PhotoElement;
class PhotoFile;
class PhotoThumbnailFile;

// A photo the user added to a day, with its preview. Deleting the item deletes both files.
class PhotoElementItem : public DiaryObject {
    STORE_ENTITY(PhotoElementItem)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_ATTRIBUTE(QString, name, setName)
    STORE_ATTRIBUTE(QDateTime, createDate, setCreateDate)
    STORE_TO_ONE(PhotoFile, file, setFile)
    STORE_TO_ONE(PhotoThumbnailFile, thumbnailFile, setThumbnailFile)
    STORE_TO_ONE(PhotoElement, element, setElement)
};
