#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

class Element;
class File;

namespace store {
class EntityClass;
class ManagedObject;
} // namespace store

// The three element kinds that hold pictures, and what sets them apart: camera pictures and
// screen captures are named by the time they were taken, photos by their name; each kind
// stores a picture through its own helper.
enum class PictureKind { CameraImages, ScreenCaptures, Photos };

namespace PictureKinds {

const store::EntityClass& elementClass(PictureKind kind);

// The stored picture and its preview of an item of the kind.
File* pictureFile(const store::ManagedObject* item);
File* thumbnailFile(const store::ManagedObject* item);
QString picturePath(const store::ManagedObject* item);
QString thumbnailPath(const store::ManagedObject* item);

// The text under the item's thumbnail.
QString title(PictureKind kind, const store::ManagedObject* item);
// The time the item stands for: when it was taken, or when the photo was added.
void setItemDate(PictureKind kind, store::ManagedObject* item, const QDateTime& date);
QDateTime itemDate(PictureKind kind, const store::ManagedObject* item);

// Stores a picture file dropped on the element at the position; none, with the reason, when
// the file is no picture that can be stored.
store::ManagedObject* storeFile(PictureKind kind, Element* element, const QString& path, qint64 index, foundation::Error* error = nullptr);
// Stores a picture given as an image (dragged image data) at the position.
store::ManagedObject* storeImage(PictureKind kind, Element* element, const QImage& image, qint64 index, foundation::Error* error = nullptr);

// Whether a trash sound follows a deletion.
bool playsTrashSound(PictureKind kind);
// The log line when dropped image data could not be stored.
QString imageDataFailureLine(PictureKind kind);

} // namespace PictureKinds
