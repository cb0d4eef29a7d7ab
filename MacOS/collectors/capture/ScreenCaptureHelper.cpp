#include "ScreenCaptureHelper.h"

#include "DisplayFader.h"

#include "Core/images/ImageSizeHelper.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "MacOS/collectors/images/JpegEncoding.h"
#include "MacOS/shell/sound/SoundPlayer.h"
#include "platform/appkit/MainScreen.h"
#include "platform/appkit/ScreenGrabber.h"


namespace {

const ClassLogger& logger()
{
    static const ClassLogger classLogger(QStringLiteral("ScreenCaptureHelper"));
    return classLogger;
}

QByteArray fail(const QString& description, const foundation::Error& underlying, foundation::Error* error)
{
    QVariantMap userInfo;
    if (underlying)
        userInfo.insert(foundation::ErrorKey::UnderlyingError, QVariant::fromValue(underlying));
    ErrorAdditions::deliver(ErrorAdditions::errorWithDescription(description, 0, userInfo), error, logger());
    return {};
}

QByteArray capture(const QRect& rect, bool hidingDiaryWindows, foundation::Error* error)
{
    const auto grabber = appkit::ScreenGrabber::shared();
    // Any first preparation happens before the flash, so the white stays as short as it should.
    grabber->prepare();

    DisplayFader fader;
    if (hidingDiaryWindows) {
        fader.aquireToken();
        SoundPlayer::defaultPlayer().playSoundNamed(QStringLiteral("ScreenCaptureSound.aiff"));
        fader.fadeSolid();
    }
    foundation::Error grabError;
    const QImage image = grabber->grab(rect, {ScreenCaptureHelper::diaryProcessNames(), true}, &grabError);
    if (hidingDiaryWindows)
        fader.fadeNormal();
    fader.dispose();

    if (image.isNull())
        return fail(QStringLiteral("The screen could not be captured."), grabError, error);
    QByteArray data = JpegEncoding::jpegData(image);
    if (data.isEmpty())
        return fail(QStringLiteral("The screen capture could not be encoded as JPEG."), {}, error);
    return data;
}

} // namespace

QStringList ScreenCaptureHelper::diaryProcessNames()
{
    return {QStringLiteral("Lorvendale"), QStringLiteral("LorvendaleAgent")};
}

QByteArray ScreenCaptureHelper::captureScreenInRect(const QRectF& rect, bool hidingDiaryWindows, foundation::Error* error)
{
    return capture(rect.toAlignedRect(), hidingDiaryWindows, error);
}

QByteArray ScreenCaptureHelper::captureScreenHidingDiaryWindows(bool hidingDiaryWindows, foundation::Error* error)
{
    return capture(appkit::mainScreenFrame().value_or(appkit::ScreenGrabber::everything()), hidingDiaryWindows, error);
}

QSizeF ScreenCaptureHelper::proportionallyScaleSize(QSizeF size, QSizeF bounds)
{
    return ImageSizeHelper::proportionallyScaleSize(size, bounds);
}

QString ScreenCaptureHelper::userPenetrationTimerName()
{
    return QStringLiteral("Default");
}
