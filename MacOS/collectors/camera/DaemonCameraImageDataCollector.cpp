#include "DaemonCameraImageDataCollector.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/model/CameraImageElement.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "MacOS/collectors/images/CameraImageHelper.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/Range.h"

DaemonCameraImageDataCollector::DaemonCameraImageDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
}

void DaemonCameraImageDataCollector::menuBarMessage(const QString&, const QVariant& object)
{
    info(QStringLiteral("save camera image in database"));
    const QByteArray data = object.toByteArray();
    foundation::Error importError;
    QString failure;
    const bool stored = updateDatabase(
        [this, &data, &importError](Diary& diary) {
            Day* today = diary.currentDay();
            if (!today)
                throwError(QStringLiteral("unable to get today's day"));
            return CameraImageHelper::createElement(today->cameraImageElement(), data, foundation::NotFound, &importError) != nullptr;
        },
        [&failure](const std::exception& raised) { failure = describeCaughtException(raised, true); });
    if (!stored) {
        if (failure.isEmpty())
            failure = importError ? ErrorAdditions::recursiveDescription(importError, true, false) : QStringLiteral("the picture could not be saved");
        error(QStringLiteral("error importing camera picture (%d bytes) into database: %@"), int(data.size()), failure);
        appkit::beep();
        return;
    }
    if (configuration())
        configuration()->setValue(DateAdditions::currentDiaryDate(), lastCaptureKey);
}
