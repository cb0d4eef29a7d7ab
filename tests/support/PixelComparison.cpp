#include "PixelComparison.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstdlib>

namespace pixelcomparison {
namespace {

QImage transparentImage(const QSize& size, double pixelRatio)
{
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& painter, const QTransform& transform)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
}

} // namespace

Difference compare(const QImage& a, const QImage& b, int tolerance)
{
    Difference difference;
    if (a.size() != b.size()) {
        difference.largest = 256;
        return difference;
    }
    const QImage first = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            const int channels[] = {std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])), std::abs(qBlue(p[x]) - qBlue(q[x])),
                                    std::abs(qAlpha(p[x]) - qAlpha(q[x]))};
            const int largest = *std::max_element(std::begin(channels), std::end(channels));
            difference.largest = std::max(difference.largest, largest);
            difference.pixelsBeyond += largest > tolerance ? 1 : 0;
            for (const int channel : channels)
                sum += channel;
        }
    }
    const double channels = 4.0 * first.width() * first.height();
    difference.mean = channels > 0 ? sum / channels : 0;
    return difference;
}

QImage drawnOnImage(const QSize& size, double pixelRatio, const QTransform& transform, const Drawing& drawing)
{
    QImage image = transparentImage(size, pixelRatio);
    QPainter painter(&image);
    prepare(painter, transform);
    drawing(painter);
    return image;
}

QImage drawnByQt(const QSize& size, double pixelRatio, const QTransform& transform, const Drawing& drawing)
{
    QPicture picture;
    {
        QPainter recorder(&picture);
        prepare(recorder, transform);
        drawing(recorder);
    }
    QImage image = transparentImage(size, pixelRatio);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    picture.play(&painter);
    return image;
}

} // namespace pixelcomparison
