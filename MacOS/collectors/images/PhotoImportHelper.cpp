#include "PhotoImportHelper.h"

#include "JpegEncoding.h"
#include "PictureItems.h"
#include "PictureThumbnail.h"

#include "Core/dates/DateAdditions.h"
#include "Core/images/ImageSizeHelper.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/PhotoFile.h"
#include "Core/model/PhotoThumbnailFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const ClassLogger& logger()
{
    static const ClassLogger classLogger(QStringLiteral("PhotoImportHelper"));
    return classLogger;
}

PhotoElementItem* refuse(PictureItems::Failure code, const QString& description, const QString& reason, foundation::Error* error)
{
    ErrorAdditions::deliver(PictureItems::failure(code, description, reason), error, logger());
    return nullptr;
}

// A photo is known by its name and the time it was added.
std::function<void(PhotoElementItem*)> describer(const QString& name)
{
    return [name](PhotoElementItem* item) {
        item->setName(name);
        item->setCreateDate(DateAdditions::currentDiaryDate());
    };
}

} // namespace

QSizeF PhotoImportHelper::proportionallyScaleSize(QSizeF size, QSizeF bounds)
{
    return ImageSizeHelper::proportionallyScaleSize(size, bounds);
}

PhotoElementItem* PhotoImportHelper::importImageFile(const QString& path, PhotoElement* element, qint64 index, foundation::Error* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(PictureItems::Failure::UnreadableFile, QStringLiteral("unable to load the file"), file.errorString(), error);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError || data.isEmpty())
        return refuse(PictureItems::Failure::UnreadableFile, QStringLiteral("unable to load the file"), file.errorString(), error);
    // The extension keeps its case; a file without one is stored under the name of its format.
    const QFileInfo info(path);
    return PictureItems::addItemFromData<PhotoElementItem, PhotoFile, PhotoThumbnailFile>(element, data, index, info.suffix(), describer(info.fileName()),
                                                                                          logger(), error);
}

PhotoElementItem* PhotoImportHelper::importImage(const QImage& image, PhotoElement* element, qint64 index, const QString& name, foundation::Error* error)
{
    return importImageWithData(image, JpegEncoding::jpegData(image), QStringLiteral("jpeg"), element, index, name, error);
}

PhotoElementItem* PhotoImportHelper::importImageWithData(const QImage& image, const QByteArray& data, const QString& extension, PhotoElement* element,
                                                         qint64 index, const QString& name, foundation::Error* error)
{
    return PictureItems::addItem<PhotoElementItem, PhotoFile, PhotoThumbnailFile>(element, data, PictureThumbnail::fromImage(image), index, extension,
                                                                                 describer(name), logger(), error);
}

