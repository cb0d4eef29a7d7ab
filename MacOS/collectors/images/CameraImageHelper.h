#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>

class CameraImageElement;
class CameraImageElementItem;

// Pictures taken with the camera: each becomes an item of the day's camera-image element with
// the picture data as it stands and its preview. Nothing is saved here; the caller saves.
class CameraImageHelper {
public:
    CameraImageHelper() = delete;

    // A new item at the position (the not-found index: at the end); nothing when the data is
    // no picture that can be read.
    static CameraImageElementItem* createElement(CameraImageElement* element, const QByteArray& imageData, qint64 index,
                                                 foundation::Error* error = nullptr);
};
