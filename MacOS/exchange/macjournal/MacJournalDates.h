#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The dates of a MacJournal index: "2011-03-04T23:30:00.000" is read up to the first "."
// (fractional seconds and any zone behind them are cut off) as a time in UTC.
namespace MacJournalDates {

// The moment the text names; nothing for a text that is no such date.
std::optional<QDateTime> momentFromText(const QString& text);
// The diary day (at 00:00) on which that moment fell on this machine.
std::optional<QDateTime> diaryDayFromText(const QString& text);
// The day of the moment as a medium-length date of the user's language ("Mar 4, 2011");
// null for a text that is no date.
QString mediumDateText(const QString& text);
QString mediumDateText(const QDate& date);

} // namespace MacJournalDates
