#include "KSStringDrawingHelper.h"

#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

// The length of one degree of the circle.
double degreeLength(double radius)
{
    return 2.0 * std::numbers::pi * radius / 360.0;
}

QList<KSTextLine> arcLines(const appkit::AttributedText& text, double startAngle, double endAngle, double radius)
{
    return KSStringDrawingHelper::createArrayWithCTLinesFromTypesetter(text, (endAngle - startAngle) * degreeLength(radius));
}

// One glyph at the angle (degrees) with its baseline on the circle of the radius.
void drawGlyphOnArc(QPainter& painter, const QRawFont& font, quint32 glyph, double angle, double baselineRadius, bool flipped)
{
    const double radians = angle / degreesPerRadian;
    painter.save();
    painter.translate(baselineRadius * std::cos(radians), -baselineRadius * std::sin(radians));
    // Not flipped the glyph's up points away from the centre, flipped toward it.
    painter.rotate(flipped ? -90.0 - angle : 90.0 - angle);
    QGlyphRun single;
    single.setRawFont(font);
    single.setGlyphIndexes({glyph});
    single.setPositions({QPointF(0.0, 0.0)});
    painter.drawGlyphRun(QPointF(0.0, 0.0), single);
    painter.restore();
}

} // namespace

QList<double> KSStringDrawingHelper::arcLineRadii(int lineCount, double radius, double maxRadius, double minRadius, bool flipped)
{
    QList<double> radii;
    if (lineCount <= 0)
        return radii;
    const double spread = (arcLineDistance / 2.0) * (lineCount - 1) - arcLineDistance / 4.0;
    double lineRadius = flipped ? radius - spread : radius + spread;
    if (flipped && minRadius > lineRadius - arcLineDistance)
        lineRadius = minRadius + arcLineDistance;
    if (!flipped && lineRadius + arcLineDistance > maxRadius)
        lineRadius = maxRadius - arcLineDistance;
    for (int line = 0; line < lineCount; ++line) {
        radii.append(lineRadius);
        lineRadius += flipped ? arcLineDistance : -arcLineDistance;
        if (flipped ? lineRadius + arcLineDistance > maxRadius : lineRadius - arcLineDistance < minRadius)
            break;
    }
    return radii;
}

void KSStringDrawingHelper::drawAttributedStringOnArc(QPainter& painter, const appkit::AttributedText& text, double startAngle,
    double endAngle, double radius, double maxRadius, double minRadius, bool flipped)
{
    const QList<KSTextLine> lines = arcLines(text, startAngle, endAngle, radius);
    const QList<double> radii = arcLineRadii(int(lines.size()), radius, maxRadius, minRadius, flipped);
    const double length = degreeLength(radius);
    const double middle = startAngle + (endAngle - startAngle) / 2.0;
    painter.save();
    painter.setPen(Qt::black);
    for (qsizetype index = 0; index < radii.size(); ++index) {
        const KSTextLine& line = lines.at(index);
        const double halfWidth = line.imageBounds.width() / 2.0;
        for (const QGlyphRun& run : line.glyphRuns) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype glyph = 0; glyph < glyphs.size(); ++glyph) {
                const double along = positions.at(glyph).x() - halfWidth;
                const double angle = flipped ? middle + along / length : middle - along / length;
                drawGlyphOnArc(painter, run.rawFont(), glyphs.at(glyph), angle, radii.at(index) - positions.at(glyph).y(), flipped);
            }
        }
    }
    painter.restore();
}

void KSStringDrawingHelper::drawAttributedStringOnArc(QPainter& painter, const appkit::AttributedText& text, double startAngle,
    double endAngle, double radius, bool flipped)
{
    drawAttributedStringOnArc(painter, text, startAngle, endAngle, radius, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(), flipped);
}

int KSStringDrawingHelper::heightOfAttribtedString(const appkit::AttributedText& text, double startAngle, double endAngle,
    double radius, bool)
{
    QRectF united;
    for (const KSTextLine& line : arcLines(text, startAngle, endAngle, radius)) {
        if (!line.imageBounds.isEmpty())
            united = united.united(line.imageBounds);
    }
    return int(united.height());
}
