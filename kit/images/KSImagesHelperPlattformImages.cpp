#include "KSImagesHelper.h"

appkit::Image KSImagesHelper::platformImageFromCGImage(const QImage& image)
{
    return image.isNull() ? appkit::Image() : appkit::Image(image);
}

appkit::Image KSImagesHelper::platformImageFromPNGData(const QByteArray& data)
{
    return platformImageFromCGImage(createImageRefFromPNGData(data));
}

QByteArray KSImagesHelper::pngDataFromPlatformImage(const appkit::Image& image)
{
    return pngDataFromCGImageRef(image.firstBitmap());
}

QByteArray KSImagesHelper::dataForPreferencesFromPlatformImage(const appkit::Image& image)
{
    return pngDataFromCGImageRef(createImageRefFromPlattformImage(image));
}

appkit::Image KSImagesHelper::platformImageFromDataFromPreferences(const QByteArray& data)
{
    return platformImageFromPNGData(data);
}

QSizeF KSImagesHelper::sizeOfPlattformImage(const appkit::Image& image)
{
    return image.size();
}
