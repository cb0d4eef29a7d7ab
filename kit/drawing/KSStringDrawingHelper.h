#pragma once

#include "KSTextLine.h"

#include "platform/appkit/AttributedText.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// Measuring and drawing texts: plain texts in a rectangle with alignment and line breaking,
// embossed, and attributed strings line by line in a rectangle or along a circular arc.
//
// Alignment codes: 0 natural, 1 centred, 2 right (for attributed strings in a rectangle 0 is
// left). Line-breaking codes: 0 wrap at words, 1 wrap anywhere, 2 clip, 3 truncate the head,
// 4 the tail, 5 the middle; any other code wraps at words.
class KSStringDrawingHelper {
public:
    KSStringDrawingHelper() = delete;

    // Measure
    static QSizeF sizeOfString(const QString& text, const QFont& font, QSizeF constraint);
    static QSizeF sizeOfString(const QString& text, const QFont& font);

    // Draws the text in the rectangle, in the colour or black without one.
    static void drawString(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
        const std::optional<QColor>& color = std::nullopt, int alignment = 0, int wordWrap = 0);
    // How many sets of text attributes are cached for drawString().
    static int cachedAttributesCount();

    // Emboss: a light (or dark) copy one point below (or above) under the text itself.
    static constexpr float defaultEmbossStrength = 0.75f;
    static void drawBlackEmbossedString(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
        int alignment = 0, int wordWrap = 0, float embossStrength = defaultEmbossStrength, float opacity = 1.0f);
    static void drawWhiteEmbossedString(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
        int alignment = 0, int wordWrap = 0, float embossStrength = defaultEmbossStrength, float opacity = 1.0f);

    // Attributed strings
    // The lines of the text for the width, each as long as fits.
    static QList<KSTextLine> createArrayWithCTLinesFromTypesetter(const appkit::AttributedText& text, double width);
    // The height of the lines stacked 2 points apart.
    static int heightOfAttributedString(const appkit::AttributedText& text, int width);
    // Draws the lines from the rectangle's top down, 2 points apart, in the painter's pen.
    static void drawAttributedString(QPainter& painter, const appkit::AttributedText& text, const QRectF& rect, int alignment);

    // StringOnArc: the painter's origin is the circle's centre; angles are in degrees,
    // counter-clockwise from the positive x axis as seen on the screen. Not flipped, the text
    // runs clockwise with its glyphs standing outward and further lines inside (text over a
    // circle); flipped, it runs counter-clockwise with its glyphs hanging inward and further
    // lines outside (text under a circle). Lines are 14 points apart and always black.
    static constexpr double arcLineDistance = 14.0;
    static void drawAttributedStringOnArc(QPainter& painter, const appkit::AttributedText& text, double startAngle, double endAngle,
        double radius, double maxRadius, double minRadius, bool flipped);
    static void drawAttributedStringOnArc(QPainter& painter, const appkit::AttributedText& text, double startAngle, double endAngle,
        double radius, bool flipped);
    static int heightOfAttribtedString(const appkit::AttributedText& text, double startAngle, double endAngle, double radius, bool flipped);
    // The radius of each line that is drawn of lineCount lines, first line first.
    static QList<double> arcLineRadii(int lineCount, double radius, double maxRadius, double minRadius, bool flipped);
};
