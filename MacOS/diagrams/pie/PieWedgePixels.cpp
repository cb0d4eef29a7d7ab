#include "PieWedgePixels.h"

#include "platform/appkit/GradientRamp.h"
#include "platform/appkit/RasterPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// A pixel whose centre lies farther than this from an edge lies wholly on one side of it.
constexpr double halfDiagonal = 0.70711;
// Samples along each side of a pixel where two edges pass through it.
constexpr int samplesPerSide = 16;

QPointF direction(double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    return QPointF(std::cos(radians), std::sin(radians));
}

// The wedge in the picture's pixels: the circle, and the two straight edges as lines through the
// centre with their inner normals; distances are signed, positive inside.
struct WedgeInPixels {
    QPointF center;
    double radius = 0;
    QPointF startNormal;
    QPointF stopNormal;
    // Up to half a turn the wedge is inside both edges, beyond that inside either.
    bool convex = true;
    bool whole = false;

    double startDistance(const QPointF& offset) const { return QPointF::dotProduct(offset, startNormal); }
    double stopDistance(const QPointF& offset) const { return QPointF::dotProduct(offset, stopNormal); }

    bool contains(const QPointF& offset) const
    {
        if (QPointF::dotProduct(offset, offset) > radius * radius)
            return false;
        if (whole)
            return true;
        const bool afterStart = startDistance(offset) >= 0;
        const bool beforeStop = stopDistance(offset) >= 0;
        return convex ? afterStart && beforeStop : afterStart || beforeStop;
    }

    double sampledCoverage(const QPointF& pixelCenter) const
    {
        int inside = 0;
        for (int i = 0; i < samplesPerSide; ++i) {
            for (int j = 0; j < samplesPerSide; ++j) {
                const QPointF sample = pixelCenter + QPointF((i + 0.5) / samplesPerSide - 0.5, (j + 0.5) / samplesPerSide - 0.5);
                inside += contains(sample - center) ? 1 : 0;
            }
        }
        return double(inside) / (samplesPerSide * samplesPerSide);
    }

    // The share of the pixel inside, given its centre and that centre's distance from the pie's.
    double coverage(const QPointF& pixelCenter, double distanceFromCenter) const
    {
        const QPointF offset = pixelCenter - center;
        const double round = radius - distanceFromCenter;
        if (round <= -halfDiagonal)
            return 0;
        const auto roundCoverage = [&] {
            return round >= halfDiagonal ? 1.0 : PieWedgePixels::coverageInside(round, offset / std::max(distanceFromCenter, 1e-9) * -1.0);
        };
        if (whole)
            return roundCoverage();
        const double start = startDistance(offset);
        const double stop = stopDistance(offset);
        if (convex) {
            if (start <= -halfDiagonal || stop <= -halfDiagonal)
                return 0;
        } else {
            if (start >= halfDiagonal || stop >= halfDiagonal)
                return roundCoverage();
            if (start <= -halfDiagonal && stop <= -halfDiagonal)
                return 0;
        }
        // Here each edge is near, or (convex) wholly passed, or (not convex) wholly missed.
        const bool nearRound = round < halfDiagonal;
        const bool nearStart = std::abs(start) < halfDiagonal;
        const bool nearStop = std::abs(stop) < halfDiagonal;
        const int near = int(nearRound) + int(nearStart) + int(nearStop);
        if (near == 0)
            return 1;
        if (near > 1)
            return sampledCoverage(pixelCenter);
        if (nearRound)
            return roundCoverage();
        return nearStart ? PieWedgePixels::coverageInside(start, startNormal) : PieWedgePixels::coverageInside(stop, stopNormal);
    }

    // The run of pixels of a row, within from and to, that lie wholly inside a wedge up to half a
    // turn: empty (first > last) beyond half a turn, where the generic test serves.
    std::pair<int, int> insideRun(double rowCenterY, int from, int to) const
    {
        const double dy = rowCenterY - center.y();
        const double inner = radius - halfDiagonal;
        const double rest = inner * inner - dy * dy;
        if (inner <= 0 || rest < 0 || !(convex || whole))
            return {from, from - 1};
        const double halfRun = std::sqrt(rest);
        int first = std::max(from, int(std::ceil(center.x() - 0.5 - halfRun)));
        int last = std::min(to, int(std::floor(center.x() - 0.5 + halfRun)));
        if (whole)
            return {first, last};
        for (const QPointF& normal : {startNormal, stopNormal}) {
            // normal.x * (x + 0.5 - center.x) + normal.y * dy >= halfDiagonal, solved for x.
            const double needed = halfDiagonal - normal.y() * dy;
            if (std::abs(normal.x()) < 1e-12) {
                if (needed > 0)
                    last = first - 1;
                continue;
            }
            const double bound = needed / normal.x() + center.x() - 0.5;
            if (normal.x() > 0)
                first = std::max(first, int(std::ceil(bound + 1e-9)));
            else
                last = std::min(last, int(std::floor(bound - 1e-9)));
        }
        return {first, last};
    }

    // Narrows the pixels of a row to those not wholly outside a straight edge of a wedge up to
    // half a turn; beyond half a turn every pixel of the row may be inside.
    void narrowRow(double rowCenterY, int& from, int& to) const
    {
        if (!convex || whole)
            return;
        for (const QPointF& normal : {startNormal, stopNormal}) {
            // normal.x * (x + 0.5 - center.x) + normal.y * dy > -halfDiagonal, solved for x.
            const double dy = rowCenterY - center.y();
            const double rest = -halfDiagonal - normal.y() * dy;
            if (std::abs(normal.x()) < 1e-12) {
                if (rest >= 0)
                    to = from - 1;
                continue;
            }
            const double bound = rest / normal.x() + center.x() - 0.5;
            if (normal.x() > 0)
                from = std::max(from, int(std::floor(bound)));
            else
                to = std::min(to, int(std::ceil(bound)));
        }
    }
};

// The gradient's step for the square of a location: inside the wedge the colours are looked up by
// the square of the distance from the centre, without a root per pixel.
class StepsOfSquares {
public:
    static constexpr int count = 8192;

    static const StepsOfSquares& shared()
    {
        static const StepsOfSquares steps;
        return steps;
    }

    int at(double squaredLocation) const { return m_steps[size_t(std::clamp(int(squaredLocation * count), 0, count - 1))]; }

private:
    StepsOfSquares()
    {
        for (int i = 0; i < count; ++i)
            m_steps[size_t(i)] = quint16(std::lround(std::sqrt((i + 0.5) / count) * (appkit::GradientRamp::steps - 1)));
    }

    std::array<quint16, count> m_steps{};
};

} // namespace

double PieWedgePixels::coverageInside(double distance, const QPointF& normal)
{
    const double wide = std::max(std::abs(normal.x()), std::abs(normal.y()));
    const double narrow = std::min(std::abs(normal.x()), std::abs(normal.y()));
    const double reach = (wide + narrow) / 2;
    if (distance >= reach)
        return 1;
    if (distance <= -reach)
        return 0;
    // Across the middle the share grows linearly; near the corners the edge cuts off a triangle.
    if (std::abs(distance) <= (wide - narrow) / 2)
        return 0.5 + distance / wide;
    const double rest = reach - std::abs(distance);
    const double triangle = rest * rest / (2 * wide * narrow);
    return distance > 0 ? 1 - triangle : triangle;
}

void PieWedgePixels::fill(appkit::RasterPicture& picture, const appkit::GradientTable& colours) const
{
    const QRect pixels = picture.pixels();
    if (pixels.isEmpty() || radius <= 0 || stopAngle <= startAngle)
        return;
    const QTransform& toPixels = picture.toPixels();
    // A mirror image turns counterclockwise into clockwise: the inner sides swap.
    const double handedness = toPixels.m11() * toPixels.m22() < 0 ? -1 : 1;
    const auto pixelDirection = [&](double degrees) {
        const QPointF mapped = toPixels.map(direction(degrees)) - toPixels.map(QPointF(0, 0));
        return mapped / std::sqrt(QPointF::dotProduct(mapped, mapped));
    };
    const QPointF startRay = pixelDirection(startAngle);
    const QPointF stopRay = pixelDirection(stopAngle);
    WedgeInPixels wedge;
    wedge.center = toPixels.map(center);
    wedge.radius = radius * picture.scale();
    wedge.startNormal = QPointF(-startRay.y(), startRay.x()) * handedness;
    wedge.stopNormal = QPointF(stopRay.y(), -stopRay.x()) * handedness;
    wedge.convex = stopAngle - startAngle <= 180;
    wedge.whole = stopAngle - startAngle >= 360;

    const double reach = wedge.radius + 1;
    const double perRadius = 1 / wedge.radius;
    const double perSquaredRadius = perRadius * perRadius;
    const StepsOfSquares& squares = StepsOfSquares::shared();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const double dy = y + 0.5 - wedge.center.y();
        if (std::abs(dy) >= reach)
            continue;
        const double halfChord = std::sqrt(reach * reach - dy * dy);
        int from = std::max(pixels.left(), int(std::floor(wedge.center.x() - halfChord)));
        int to = std::min(pixels.right(), int(std::ceil(wedge.center.x() + halfChord)));
        wedge.narrowRow(y + 0.5, from, to);
        QRgb* row = picture.row(y) - pixels.left();
        const auto [insideFrom, insideTo] = wedge.insideRun(y + 0.5, from, to);
        const auto edgePixel = [&](int x) {
            const QPointF pixelCenter(x + 0.5, y + 0.5);
            const QPointF offset = pixelCenter - wedge.center;
            const double distance = std::sqrt(QPointF::dotProduct(offset, offset));
            const double cover = wedge.coverage(pixelCenter, distance);
            if (cover > 0)
                appkit::rasterpixels::over(row[x], appkit::rasterpixels::covered(colours.at(distance * perRadius), cover));
        };
        const int edgeTo = insideFrom <= insideTo ? insideFrom - 1 : to;
        for (int x = from; x <= edgeTo; ++x)
            edgePixel(x);
        const double dy2 = dy * dy;
        for (int x = insideFrom; x <= insideTo; ++x) {
            const double dx = x + 0.5 - wedge.center.x();
            appkit::rasterpixels::over(row[x], colours.atStep(squares.at((dx * dx + dy2) * perSquaredRadius)));
        }
        for (int x = std::max(insideTo + 1, edgeTo + 1); x <= to; ++x)
            edgePixel(x);
    }
}
