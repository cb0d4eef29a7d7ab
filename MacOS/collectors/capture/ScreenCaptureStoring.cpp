#include "ScreenCaptureStoring.h"

#include "ScreenCaptureHelper.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/ElementFileRemoval.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/Range.h"

namespace {

const ClassLogger& logger()
{
    static const ClassLogger classLogger(QStringLiteral("ScreenCaptureStoring"));
    return classLogger;
}

foundation::Error storingError(const QString& description, const QVariantMap& userInfo = {})
{
    return ErrorAdditions::errorWithDescription(description, 0, userInfo);
}

ScreenCaptureElementItem* addToToday(Diary* diary, const QByteArray& data, foundation::Error* error)
{
    try {
        Day* today = diary->currentDay();
        if (!today) {
            *error = storingError(QStringLiteral("unable to get today's day"));
            return nullptr;
        }
        return ScreenCaptureHelper::importImageData(data, today->screenCaptureElement(), foundation::NotFound, error);
    } catch (const foundation::Exception& exception) {
        *error = storingError(QStringLiteral("error importing captured data (%1 bytes) into database").arg(data.size()),
                              {{ErrorAdditions::underlyingExceptionKey, QVariant::fromValue(exception)}});
        return nullptr;
    }
}

void noteCapture()
{
    ElementInfo* info = ElementInfo::elementInfoForElementClass(&ScreenCaptureElement::staticEntityClass());
    if (!info || !info->configuration()) {
        logger().error(QStringLiteral("no configuration for screen captures"));
        return;
    }
    info->configuration()->setValue(DateAdditions::currentDiaryDate(), ScreenCaptureStoring::lastCaptureKey);
}

} // namespace

ScreenCaptureElementItem* ScreenCaptureStoring::storeCapturedData(Diary* diary, const QByteArray& data, foundation::Error* error)
{
    const auto refuse = [error](const foundation::Error& reason) -> ScreenCaptureElementItem* {
        ErrorAdditions::deliver(reason, error, logger());
        return nullptr;
    };
    if (!diary || !diary->managedObjectContext())
        return refuse(storingError(QStringLiteral("no diary to store the capture in")));
    if (data.isEmpty() || data.size() > maximumCapturedDataSize)
        return refuse(storingError(QStringLiteral("the captured data (%1 bytes) is no screen capture").arg(data.size())));

    store::Context& context = *diary->managedObjectContext();
    if (context.hasChanges() && !ContextAdditions::save(context))
        return refuse(storingError(QStringLiteral("unsaved changes could not be saved before storing the capture")));

    foundation::Error importError;
    ScreenCaptureElementItem* item = addToToday(diary, data, &importError);
    if (!item) {
        ElementFileRemoval::rollBack(context);
        return refuse(importError);
    }
    if (!ContextAdditions::save(context)) {
        ElementFileRemoval::rollBack(context);
        return refuse(storingError(QStringLiteral("the capture could not be saved")));
    }
    noteCapture();
    return item;
}

ScreenCaptureElementItem* ScreenCaptureStoring::captureIntoToday(Diary* diary, const std::optional<QRectF>& rect)
{
    foundation::Error error;
    const QByteArray data = rect ? ScreenCaptureHelper::captureScreenInRect(*rect, true, &error) : ScreenCaptureHelper::captureScreenHidingDiaryWindows(true, &error);
    ScreenCaptureElementItem* item = data.isEmpty() ? nullptr : storeCapturedData(diary, data, &error);
    if (!item) {
        appkit::beep();
        ErrorAdditions::logRecursiveDescriptionForObject(error, logger());
    }
    return item;
}
