#include "CameraImageHelper.h"

#include "PictureItems.h"

#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/CameraImageFile.h"
#include "Core/model/CameraImageThumbnailFile.h"

CameraImageElementItem* CameraImageHelper::createElement(CameraImageElement* element, const QByteArray& imageData, qint64 index, foundation::Error* error)
{
    static const ClassLogger logger(QStringLiteral("CameraImageHelper"));
    return PictureItems::addItemFromData<CameraImageElementItem, CameraImageFile, CameraImageThumbnailFile>(element, imageData, index, std::nullopt,
                                                                                                           PictureItems::dateNow<CameraImageElementItem>, logger, error);
}
