#include "DiagramPeriodStrings.h"
#include "WeekOfYear.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Diagram.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

const ClassLogger logger(QStringLiteral("DiagramPeriodStrings"));

QString formatted(const QDate& date, const QString& pattern)
{
    return QLocale().toString(date, pattern);
}

QString quarterLabel(const QDate& date, qint64 periodType)
{
    const int quarter = (date.month() - 1) / 3 + 1;
    const bool inOneYearOrLess = periodType == Diagram::PeriodYear || periodType == Diagram::PeriodMonth || periodType == Diagram::PeriodDay;
    return inOneYearOrLess ? QString::number(quarter) : QStringLiteral("%1 %2").arg(quarter).arg(date.year());
}

// The locale's long date format without the weekday, worked out once per locale and thread:
// the labels of a long daily diagram ask for it thousands of times.
QString longDatePattern(const QLocale& locale)
{
    thread_local QString localeName;
    thread_local QString pattern;
    if (pattern.isNull() || localeName != locale.name()) {
        static const QRegularExpression weekday(QStringLiteral("d{4}[^dMyLh']*"));
        localeName = locale.name();
        pattern = locale.dateFormat(QLocale::LongFormat).remove(weekday).trimmed();
    }
    return pattern;
}

} // namespace

QString DiagramPeriodStrings::longDate(const QDate& date)
{
    // The locale's long format names the weekday too; a period caption does not.
    const QLocale locale;
    return locale.toString(date, longDatePattern(locale));
}

QString DiagramPeriodStrings::mediumDate(const QDate& date)
{
    const QLocale locale;
    return locale.toString(date, QString(longDatePattern(locale)).replace(QStringLiteral("MMMM"), QStringLiteral("MMM")));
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
    case Diagram::PeriodWholeDiary:
    case Diagram::PeriodCustomRange:
    case Diagram::PeriodPastUnits:
        return QStringLiteral("%1 - %2").arg(longDate(from.date()), longDate(to.date()));
    case Diagram::PeriodYear:
        return formatted(from.date(), QStringLiteral("yyyy"));
    case Diagram::PeriodMonth:
        return formatted(from.date(), QStringLiteral("MMMM yyyy"));
    case Diagram::PeriodDay:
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
    case Diagram::SplitYear:
        return formatted(day, QStringLiteral("yyyy"));
    case Diagram::SplitQuarter:
        return quarterLabel(day, periodType);
    case Diagram::SplitMonth:
        return periodType == Diagram::PeriodYear ? formatted(day, QStringLiteral("MMMM")) : longDate(day);
    case Diagram::SplitWeek:
        return QStringLiteral("%1").arg(WeekOfYear::weekNumber(day, QLocale()), 2, 10, QLatin1Char('0'));
    case Diagram::SplitDay:
        if (periodType == Diagram::PeriodYear)
            return formatted(day, QStringLiteral("dd MMMM"));
        if (periodType == Diagram::PeriodMonth)
            return formatted(day, QStringLiteral("dd"));
        return longDate(day);
    default:
        return longDate(day);
    }
}
