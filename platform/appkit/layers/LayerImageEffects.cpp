#include "LayerImageEffects.h"


#include <array>
#include <cmath>
#include <vector>

namespace appkit::layereffects {
namespace {

// Three box widths whose passes together come close to a Gaussian of the deviation.
std::array<int, 3> boxRadii(double sigma)
{
    const int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double mIdeal = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int m = int(std::round(mIdeal));
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i)
        radii[size_t(i)] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along a line of `count` pixels, `step` apart, over all four channels; pixels
// beyond the ends count as transparent.
void boxLine(QRgb* line, int count, int step, int radius, std::vector<QRgb>& scratch)
{
    scratch.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = line[i * step];
    const int window = 2 * radius + 1;
    int sums[4] = {0, 0, 0, 0};
    auto accumulate = [&](QRgb pixel, int sign) {
        sums[0] += sign * qAlpha(pixel);
        sums[1] += sign * qRed(pixel);
        sums[2] += sign * qGreen(pixel);
        sums[3] += sign * qBlue(pixel);
    };
    for (int i = 0; i < std::min(radius, count); ++i)
        accumulate(scratch[size_t(i)], 1);
    for (int i = 0; i < count; ++i) {
        if (i + radius < count)
            accumulate(scratch[size_t(i + radius)], 1);
        if (i - radius - 1 >= 0)
            accumulate(scratch[size_t(i - radius - 1)], -1);
        line[i * step] = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
    }
}

// The premultiplied pixel times alpha / 255, each channel rounded.
QRgb scaledByAlpha(QRgb pixel, int alpha)
{
    const auto scaled = [alpha](int channel) {
        const int product = channel * alpha;
        return (product + (product >> 8) + 0x80) >> 8;
    };
    return qRgba(scaled(qRed(pixel)), scaled(qGreen(pixel)), scaled(qBlue(pixel)), scaled(qAlpha(pixel)));
}

} // namespace

void blur(QImage& image, double sigma)
{
    if (sigma < 0.3 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const int stride = int(image.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    std::vector<QRgb> scratch;
    for (const int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y)
            boxLine(pixels + y * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            boxLine(pixels + x, height, stride, radius, scratch);
    }
}

QImage shadowOf(const QImage& image, const QColor& colour, double sigma)
{
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage shadow(source.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    // The colour scaled by each pixel's alpha, in one pass rather than a fill and a composition.
    const QRgb ink = qPremultiply(colour.rgba());
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            to[x] = scaledByAlpha(ink, qAlpha(from[x]));
    }
    blur(shadow, sigma);
    return shadow;
}

} // namespace appkit::layereffects
