// Adding screen captures to a day's screen-capture element.
#include "ScreenCaptureHelper.h"

#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/model/ScreenCaptureFile.h"
#include "Core/model/ScreenCaptureThumbnailFile.h"
#include "MacOS/collectors/images/PictureItems.h"

namespace {

ScreenCaptureElementItem* importCapture(const QByteArray& data, ScreenCaptureElement* element, foundation::Error* error)
{
    if (data.isEmpty())
        return nullptr;
    return ScreenCaptureHelper::importImageData(data, element, foundation::NotFound, error);
}

} // namespace

ScreenCaptureElementItem* ScreenCaptureHelper::captureScreenRect(const QRectF& rect, ScreenCaptureElement* element, foundation::Error* error)
{
    return importCapture(captureScreenInRect(rect, true, error), element, error);
}

ScreenCaptureElementItem* ScreenCaptureHelper::captureScreen(ScreenCaptureElement* element, foundation::Error* error)
{
    return importCapture(captureScreenHidingDiaryWindows(true, error), element, error);
}

ScreenCaptureElementItem* ScreenCaptureHelper::importImageData(const QByteArray& data, ScreenCaptureElement* element, qint64 index,
                                                               foundation::Error* error)
{
    static const ClassLogger logger(QStringLiteral("ScreenCaptureHelper"));
    return PictureItems::addItemFromData<ScreenCaptureElementItem, ScreenCaptureFile, ScreenCaptureThumbnailFile>(element, data, index, std::nullopt,
                                                                                                                   PictureItems::dateNow<ScreenCaptureElementItem>, logger, error);
}
