#include "ScreenCaptureCollector.h"

#include "ScreenCaptureStoring.h"
#include "Core/logging/ErrorAdditions.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/Error.h"

ScreenCaptureCollector::ScreenCaptureCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
}

void ScreenCaptureCollector::menuBarMessage(const QString&, const QVariant& object)
{
    const QByteArray data = object.toByteArray();
    auto failed = [this, &data](const QString& why) {
        error(QStringLiteral("error importing captured data (%d bytes) into database: %@"), data.size(), why);
        appkit::beep();
    };
    foundation::Error storeError;
    const bool stored = updateDatabase(
        // The capture is saved, or rolled back whole, by the storing step itself.
        [&data, &storeError](Diary& diary) { return ScreenCaptureStoring::storeCapturedData(&diary, data, &storeError) != nullptr; },
        [&failed](const std::exception& raised) { failed(describeCaughtException(raised, true)); });
    if (!stored && storeError)
        failed(ErrorAdditions::recursiveDescription(storeError, true, false));
}
