#include "PictureKind.h"

#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/File.h"
#include "Core/model/ItemTimes.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "MacOS/collectors/images/CameraImageHelper.h"
#include "MacOS/collectors/images/JpegEncoding.h"
#include "MacOS/collectors/images/PhotoImportHelper.h"
#include "MacOS/collectors/images/PictureItems.h"

#include <QFile>

namespace {

const QString fileKey = QStringLiteral("file");
const QString thumbnailFileKey = QStringLiteral("thumbnailFile");
const QString dateKey = QStringLiteral("date");
const QString createDateKey = QStringLiteral("createDate");
const QString nameKey = QStringLiteral("name");
const QString dataImageName = QStringLiteral("Image");

QString pathOf(File* file)
{
    return file ? file->fullPath() : QString();
}

// Camera pictures and screen captures keep the bytes as they are.
store::ManagedObject* storeEncoded(PictureKind kind, Element* element, const QByteArray& data, qint64 index, foundation::Error* error)
{
    if (kind == PictureKind::CameraImages)
        return CameraImageHelper::createElement(dynamic_cast<CameraImageElement*>(element), data, index, error);
    return ScreenCaptureHelper::importImageData(data, dynamic_cast<ScreenCaptureElement*>(element), index, error);
}

} // namespace

namespace PictureKinds {

const store::EntityClass& elementClass(PictureKind kind)
{
    switch (kind) {
    case PictureKind::CameraImages:
        return CameraImageElement::staticEntityClass();
    case PictureKind::ScreenCaptures:
        return ScreenCaptureElement::staticEntityClass();
    case PictureKind::Photos:
        break;
    }
    return PhotoElement::staticEntityClass();
}

File* pictureFile(const store::ManagedObject* item)
{
    return item ? dynamic_cast<File*>(item->toOne(fileKey)) : nullptr;
}

File* thumbnailFile(const store::ManagedObject* item)
{
    return item ? dynamic_cast<File*>(item->toOne(thumbnailFileKey)) : nullptr;
}

QString picturePath(const store::ManagedObject* item)
{
    return pathOf(pictureFile(item));
}

QString thumbnailPath(const store::ManagedObject* item)
{
    return pathOf(thumbnailFile(item));
}

QString title(PictureKind kind, const store::ManagedObject* item)
{
    if (!item)
        return {};
    if (kind == PictureKind::Photos)
        return item->value(nameKey).toString();
    const QDateTime date = item->value(dateKey).toDateTime();
    return date.isValid() ? ItemTimes::shortTime(date) : QString();
}

void setItemDate(PictureKind kind, store::ManagedObject* item, const QDateTime& date)
{
    if (item)
        item->setValue(kind == PictureKind::Photos ? createDateKey : dateKey, date);
}

QDateTime itemDate(PictureKind kind, const store::ManagedObject* item)
{
    return item ? item->value(kind == PictureKind::Photos ? createDateKey : dateKey).toDateTime() : QDateTime();
}

store::ManagedObject* storeFile(PictureKind kind, Element* element, const QString& path, qint64 index, foundation::Error* error)
{
    if (kind == PictureKind::Photos)
        return PhotoImportHelper::importImageFile(path, dynamic_cast<PhotoElement*>(element), index, error);
    QFile file(path);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    if (data.isEmpty()) {
        if (error)
            *error = PictureItems::failure(PictureItems::Failure::UnreadableFile, QStringLiteral("unable to load the file"), file.errorString());
        return nullptr;
    }
    return storeEncoded(kind, element, data, index, error);
}

store::ManagedObject* storeImage(PictureKind kind, Element* element, const QImage& image, qint64 index, foundation::Error* error)
{
    if (kind != PictureKind::Photos)
        return storeEncoded(kind, element, JpegEncoding::jpegData(image), index, error);
    PhotoElementItem* item = PhotoImportHelper::importImage(image, dynamic_cast<PhotoElement*>(element), index, dataImageName, error);
    if (item)
        item->setName(dataImageName);
    return item;
}

bool playsTrashSound(PictureKind kind)
{
    return kind != PictureKind::CameraImages;
}

QString imageDataFailureLine(PictureKind kind)
{
    return kind == PictureKind::CameraImages ? QStringLiteral("unable to create item") : QStringLiteral("unable to create item for image");
}

} // namespace PictureKinds
