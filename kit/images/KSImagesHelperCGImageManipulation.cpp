#include "KSImagesHelper.h"

#include "KSBitmapContext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

double luminosity(double red, double green, double blue)
{
    return 0.3 * red + 0.59 * green + 0.11 * blue;
}

// The colour moved to the luminosity, its hue and saturation kept (the blend of the "color" mode).
void setLuminosity(double& red, double& green, double& blue, double target)
{
    const double shift = target - luminosity(red, green, blue);
    red += shift;
    green += shift;
    blue += shift;
    const double level = luminosity(red, green, blue);
    const double lowest = std::min({red, green, blue});
    const double highest = std::max({red, green, blue});
    const auto pull = [&](double& component) {
        if (lowest < 0.0)
            component = level + (component - level) * level / (level - lowest);
        if (highest > 1.0)
            component = level + (component - level) * (1.0 - level) / (highest - level);
    };
    pull(red);
    pull(green);
    pull(blue);
}

} // namespace

QImage KSImagesHelper::createScaledImageRefFromImageRef(const QImage& image, QSizeF size)
{
    if (size.width() <= 0.0 || size.height() <= 0.0)
        return {};
    KSBitmapContext context(QSizeF(std::round(size.width()), std::round(size.height())));
    context.painter().drawImage(QRectF(QPointF(0, 0), QSizeF(context.size())), image);
    return context.takeImage();
}

QImage KSImagesHelper::createSubImageFromImage(const QImage& image, const QRectF& rect)
{
    KSBitmapContext context(rect.size());
    context.painter().drawImage(-rect.topLeft(), image);
    return context.takeImage();
}

QImage KSImagesHelper::createColorFilledImage(const QImage& image, const QColor& color)
{
    KSBitmapContext context(image.deviceIndependentSize());
    QPainter& painter = context.painter();
    painter.drawImage(QPointF(0, 0), image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(context.size())), color);
    return context.takeImage();
}

QImage KSImagesHelper::createColorizedImage(const QImage& image, const QColor& color)
{
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32);
    const QColor tint = color.toRgb();
    const double tintAlpha = tint.alphaF();
    for (int y = 0; y < tinted.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            const QRgb pixel = row[x];
            double red = tint.redF();
            double green = tint.greenF();
            double blue = tint.blueF();
            setLuminosity(red, green, blue, luminosity(qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0));
            const auto mix = [tintAlpha](int below, double blended) {
                return std::clamp(int(std::lround((below / 255.0) * (1.0 - tintAlpha) * 255.0 + blended * tintAlpha * 255.0)), 0, 255);
            };
            row[x] = qRgba(mix(qRed(pixel), red), mix(qGreen(pixel), green), mix(qBlue(pixel), blue), qAlpha(pixel));
        }
    }
    return tinted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
