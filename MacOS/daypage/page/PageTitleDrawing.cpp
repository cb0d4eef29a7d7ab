#include "PageTitleDrawing.h"

#include "Core/dates/DateAdditions.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace PageTitleDrawing {

namespace {

const QString preferredFamily = QStringLiteral("Palatino");
constexpr float smallSize = 13.0f;
constexpr float daySize = 30.0f;
constexpr double dayNumberGap = 5.0;

QColor titleColour()
{
    return QColor::fromRgbF(110.0f / 255.0f, 110.0f / 255.0f, 110.0f / 255.0f, 1.0f);
}

Attributes makeAttributes(float pixelSize)
{
    QFont font = hasPreferredFont() ? QFont(preferredFamily) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(int(pixelSize));
    return {font, titleColour()};
}

QSizeF textSize(const Attributes& attributes, const QString& text)
{
    const QFontMetricsF metrics(attributes.font);
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

void drawText(QPainter& painter, const Attributes& attributes, const QPointF& topLeft, const QString& text)
{
    painter.setFont(attributes.font);
    painter.setPen(attributes.colour);
    const QFontMetricsF metrics(attributes.font);
    painter.drawText(topLeft + QPointF(0, metrics.ascent()), text);
}

} // namespace

float requiredHeight()
{
    return 50.0f;
}

bool hasPreferredFont()
{
    // Font matching would hand out a look-alike under the same name; only the real face counts.
    static const bool found = QFontDatabase::families().contains(preferredFamily, Qt::CaseInsensitive);
    return found;
}

Offsets offsetsForFont(bool preferredFont)
{
    return preferredFont ? Offsets{5.0f, -7.0f} : Offsets{1.0f, -4.0f};
}

const Attributes& smallDrawingAttributes()
{
    static const Attributes attributes = makeAttributes(smallSize);
    return attributes;
}

const Attributes& dayDrawingAttributes()
{
    static const Attributes attributes = makeAttributes(daySize);
    return attributes;
}

Offsets clearOfTheMonth(const Offsets& designed, const QFont& small)
{
    // The year's figures begin below the month's lowest strokes ("July", "August"), however
    // tight the face's line height is.
    const QFontMetricsF metrics(small);
    const float least = float(metrics.capHeight() - metrics.ascent() + 1.0);
    return {designed.month, std::max(designed.year, least)};
}

const Offsets& offsets()
{
    // The preferred face keeps its designed offsets; the system font stands in with room.
    static const Offsets shared
        = hasPreferredFont() ? offsetsForFont(true) : clearOfTheMonth(offsetsForFont(false), smallDrawingAttributes().font);
    return shared;
}

QString dayNumberForDate(const QDateTime& date)
{
    return QString::number(DateAdditions::dayOfMonth(date));
}

QString yearNumberForDate(const QDateTime& date)
{
    return QString::number(DateAdditions::yearOfCommonEra(date));
}

QString dayNameForDate(const QDateTime& date)
{
    return QLocale().standaloneDayName(date.date().dayOfWeek(), QLocale::LongFormat);
}

QString monthNameForDate(const QDateTime& date)
{
    return QLocale().standaloneMonthName(date.date().month(), QLocale::LongFormat);
}

Layout layout(const QRectF& rect, const QSizeF& month, const QSizeF& year, const QSizeF& day, const Offsets& offsets)
{
    const float monthLeft = float(rect.right()) - float(month.width());
    const float yearLeft = float(rect.right()) - float(year.width());
    const double x = std::min(monthLeft, yearLeft);
    Layout result;
    result.month = QPointF(x, rect.top() + offsets.month);
    result.year = QPointF(x, rect.top() + offsets.month + month.height() + offsets.year);
    result.day = QPointF(x - day.width() - dayNumberGap, rect.top());
    return result;
}

void drawDate(QPainter& painter, const QDateTime& date, const QRectF& rect)
{
    const Attributes& small = smallDrawingAttributes();
    const Attributes& large = dayDrawingAttributes();
    const QString month = monthNameForDate(date);
    const QString year = yearNumberForDate(date);
    const QString day = dayNumberForDate(date);
    const Layout parts = layout(rect, textSize(small, month), textSize(small, year), textSize(large, day), offsets());
    drawText(painter, small, parts.month, month);
    drawText(painter, small, parts.year, year);
    drawText(painter, large, parts.day, day);

    // The weekday fills the rectangle from its top left; what does not fit is cut off.
    painter.save();
    painter.setFont(large.font);
    painter.setPen(large.colour);
    const QFontMetricsF metrics(large.font);
    const QString weekday = metrics.elidedText(dayNameForDate(date), Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, weekday);
    painter.restore();
}

} // namespace PageTitleDrawing
