#include "KSGeometryHelper.h"

#include "kit/KitLog.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace {

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString pair(double first, double second)
{
    return QLatin1Char('{') + number(first) + QStringLiteral(", ") + number(second) + QLatin1Char('}');
}

// The first N numbers of the text, 0 for those it lacks.
template <std::size_t N>
std::array<double, N> numbersIn(const QString& text)
{
    static const QRegularExpression numberPattern(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    std::array<double, N> numbers {};
    std::size_t found = 0;
    for (auto match = numberPattern.globalMatch(text); match.hasNext() && found < N;)
        numbers[found++] = match.next().captured().toDouble();
    return numbers;
}

} // namespace

QPointF KSGeometryHelper::nearestPointInArray(const QList<QPointF>& points, QPointF point)
{
    if (const std::optional<QPointF> nearest = nearestPoint(points, point))
        return *nearest;
    qCInfo(lcKit, "KSGeometryHelper: No Points for distance measuring specified!");
    return {0.0, 0.0};
}

QString KSGeometryHelper::stringFromPoint(QPointF point)
{
    return pair(point.x(), point.y());
}

QString KSGeometryHelper::stringFromRect(const QRectF& rect)
{
    return QLatin1Char('{') + pair(rect.x(), rect.y()) + QStringLiteral(", ") + pair(rect.width(), rect.height()) + QLatin1Char('}');
}

QPointF KSGeometryHelper::pointFromString(const QString& text)
{
    const auto numbers = numbersIn<2>(text);
    return {numbers[0], numbers[1]};
}

QRectF KSGeometryHelper::rectFromString(const QString& text)
{
    const auto numbers = numbersIn<4>(text);
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}
