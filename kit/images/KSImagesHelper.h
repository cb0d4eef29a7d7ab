#pragma once

#include "platform/appkit/Image.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// Pictures: found by file name among the bundles, decoded and encoded, scaled, cut, tinted and
// drawn. A null image or picture stands for "none".
class KSImagesHelper {
public:
    KSImagesHelper() = delete;

    // The picture of the resource file; null when no bundle has it or it is no picture.
    static appkit::Image imageNamed(const QString& fileName);

    // CGImageManipulation
    // Stretched to the size rounded to whole pixels; null when a side is not above 0.
    static QImage createScaledImageRefFromImageRef(const QImage& image, QSizeF size);
    // The part of the image inside the rectangle, in a bitmap of the rectangle's size.
    static QImage createSubImageFromImage(const QImage& image, const QRectF& rect);
    // The image's shape filled with the colour.
    static QImage createColorFilledImage(const QImage& image, const QColor& color);
    // The image tinted: the colour's hue and saturation with the image's luminosity, within
    // the image's shape.
    static QImage createColorizedImage(const QImage& image, const QColor& color);

    // CGImages
    static QImage createImageRefFromFileName(const QString& fileName);
    // Files ending exactly in "png" or "jpg"; anything else gives null.
    static QImage createImageRefFromFile(const QString& path);
    // The first picture found in the data, whatever its format.
    static QImage createImageRefFromData(const QByteArray& data);
    static QImage createImageRefFromJPGData(const QByteArray& data);
    static QImage createImageRefFromPNGData(const QByteArray& data);
    // A bitmap of the picture's size with the whole picture drawn in.
    static QImage createImageRefFromPlattformImage(const appkit::Image& image);
    static QByteArray pngDataFromCGImageRef(const QImage& image);
    static QByteArray jpegDataFromCGImageRef(const QImage& image);

    // DrawImage: mode 0 replaces what is below, mode 1 (and any other) blends over it.
    static void drawPlattformImage(QPainter& painter, const appkit::Image& image, const QRectF& rect, int compositeMode,
        double fraction = 1.0);

    // PlattformImages
    static appkit::Image platformImageFromCGImage(const QImage& image);
    static appkit::Image platformImageFromPNGData(const QByteArray& data);
    // The first bitmap representation as PNG; empty when the picture has none.
    static QByteArray pngDataFromPlatformImage(const appkit::Image& image);
    // The picture as settings keep it (PNG), and back.
    static QByteArray dataForPreferencesFromPlatformImage(const appkit::Image& image);
    static appkit::Image platformImageFromDataFromPreferences(const QByteArray& data);
    static QSizeF sizeOfPlattformImage(const appkit::Image& image);
};
