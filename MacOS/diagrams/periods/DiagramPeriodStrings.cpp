#include "DiagramPeriodStrings.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Diagram.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

const ClassLogger logger(QStringLiteral("DiagramPeriodStrings"));

enum SplitUnit : qint64 { Year = 0, Quarter = 1, Month = 2, Week = 3, Day = 4 };
enum PeriodType : qint64 { WholeDiary = 0, OneYear = 1, OneMonth = 3, OneDay = 4, CustomRange = 5, PastUnits = 6 };

QString formatted(const QDate& date, const QString& pattern)
{
    return QLocale().toString(date, pattern);
}

QString quarterLabel(const QDate& date, qint64 periodType)
{
    const int quarter = (date.month() - 1) / 3 + 1;
    const bool inOneYearOrLess = periodType == OneYear || periodType == OneMonth || periodType == OneDay;
    return inOneYearOrLess ? QString::number(quarter) : QStringLiteral("%1 %2").arg(quarter).arg(date.year());
}

} // namespace

QString DiagramPeriodStrings::longDate(const QDate& date)
{
    // The locale's long format names the weekday too; a period caption does not.
    static const QRegularExpression weekday(QStringLiteral("d{4}[^dMyLh']*"));
    QString pattern = QLocale().dateFormat(QLocale::LongFormat);
    pattern.remove(weekday);
    return formatted(date, pattern.trimmed());
}

QString DiagramPeriodStrings::titlePeroidFromDate(const QDateTime& from, const QDateTime& to, Diagram* diagram)
{
    if (!from.isValid())
        logger.throwError(QStringLiteral("invalid from"));
    if (!to.isValid())
        logger.throwError(QStringLiteral("invalid to"));
    if (!diagram)
        logger.throwError(QStringLiteral("invalid diagram"));
    if (!diagram->periodType())
        logger.throwError(QStringLiteral("invalid diagram peroid type"));
    switch (*diagram->periodType()) {
    case WholeDiary:
    case CustomRange:
    case PastUnits:
        return QStringLiteral("%1 - %2").arg(longDate(from.date()), longDate(to.date()));
    case OneYear:
        return formatted(from.date(), QStringLiteral("yyyy"));
    case OneMonth:
        return formatted(from.date(), QStringLiteral("MMMM yyyy"));
    case OneDay:
        return longDate(from.date());
    default:
        logger.throwError(QStringLiteral("period type not implemented"));
    }
}

QString DiagramPeriodStrings::labelForDate(const QDateTime& date, Diagram* diagram)
{
    if (!diagram)
        logger.throwError(QStringLiteral("invalid diagram"));
    if (!diagram->periodType() || !diagram->splitUnit())
        logger.throwError(QStringLiteral("invalid diagram peroid type"));
    const qint64 periodType = *diagram->periodType();
    const QDate day = date.date();
    switch (*diagram->splitUnit()) {
    case Year:
        return formatted(day, QStringLiteral("yyyy"));
    case Quarter:
        return quarterLabel(day, periodType);
    case Month:
        return periodType == OneYear ? formatted(day, QStringLiteral("MMMM")) : longDate(day);
    case Week:
        return QStringLiteral("%1").arg(day.weekNumber(), 2, 10, QLatin1Char('0'));
    case Day:
        if (periodType == OneYear)
            return formatted(day, QStringLiteral("dd MMMM"));
        if (periodType == OneMonth)
            return formatted(day, QStringLiteral("dd"));
        return longDate(day);
    default:
        return longDate(day);
    }
}
