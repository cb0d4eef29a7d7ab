#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Draws the date title of a day page in its top right corner: the month and the year in a small
// right-aligned column, the day of the month large to their left, and the weekday large at the
// left of the title's rectangle. Its fonts are made once.
namespace PageTitleDrawing {

struct Attributes {
    QFont font;
    QColor colour;
};

// Where the month and the year sit below the title's top; they depend on the font found.
struct Offsets {
    float month = 0;
    float year = 0;
};

float requiredHeight();
void drawDate(QPainter& painter, const QDateTime& date, const QRectF& rect);

QString dayNumberForDate(const QDateTime& date);
QString yearNumberForDate(const QDateTime& date);
QString dayNameForDate(const QDateTime& date);
QString monthNameForDate(const QDateTime& date);

const Attributes& smallDrawingAttributes();
const Attributes& dayDrawingAttributes();
const Offsets& offsets();

// The preferred face, or the system font when the machine lacks it, and the offsets that go
// with either.
bool hasPreferredFont();
Offsets offsetsForFont(bool preferredFont);
// The offsets, with the year moved down where the face would let it meet the month's lowest
// strokes.
Offsets clearOfTheMonth(const Offsets& designed, const QFont& small);

// Where the parts go for a title rectangle, given the sizes of the texts.
struct Layout {
    QPointF month;
    QPointF year;
    QPointF day;
};
Layout layout(const QRectF& rect, const QSizeF& month, const QSizeF& year, const QSizeF& day, const Offsets& offsets);

} // namespace PageTitleDrawing
