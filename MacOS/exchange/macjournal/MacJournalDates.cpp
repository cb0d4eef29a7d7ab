#include "MacJournalDates.h"

#include "Core/dates/DateAdditions.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace MacJournalDates {

std::optional<QDateTime> momentFromText(const QString& text)
{
    // Read field by field in UTC, so that no wall time of the local zone (one a clock change
    // skips) can shift or void it.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})T(\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const qsizetype cut = text.indexOf(QLatin1Char('.'));
    const QRegularExpressionMatch match = form.match(cut < 0 ? text : text.left(cut));
    if (!match.hasMatch())
        return std::nullopt;
    auto field = [&match](int index) { return match.captured(index).toInt(); };
    const QDate date(field(1), field(2), field(3));
    const QTime time(field(4), field(5), field(6));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

std::optional<QDateTime> diaryDayFromText(const QString& text)
{
    const std::optional<QDateTime> moment = momentFromText(text);
    if (!moment)
        return std::nullopt;
    const QDateTime day = DateAdditions::dateWithZeroTime(DateAdditions::diaryDate(*moment));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QString mediumDateText(const QString& text)
{
    const std::optional<QDateTime> moment = momentFromText(text);
    return moment ? mediumDateText(moment->date()) : QString();
}

QString mediumDateText(const QDate& date)
{
    // The language's long date without the weekday and with the month's short name: between its
    // short form ("3/4/11") and its long one ("Friday, March 4, 2011").
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
    QString format = QLocale().dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return QLocale().toString(date, format.trimmed());
}

} // namespace MacJournalDates
