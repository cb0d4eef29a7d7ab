#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// How values are written inside an archive, the same on every machine whatever its language
// and region, so that archives move between them: dates as "yyyy.MM.dd HH:mm:ss" of the diary
// date (which keeps wall-clock time as UTC), in whole seconds; whole numbers in decimal digits
// without grouping.
namespace ArchiveFormats {

QString stringFromDate(const QDateTime& date);
// Nothing for a text that is no such date (also for dates that do not exist, like 30 February).
std::optional<QDateTime> dateFromString(const QString& text);

// Fractions are rounded to the nearest whole number, ties to the even one.
QString stringFromInteger(qint64 value);
QString stringFromInteger(double value);

// A whole number read leniently, as the archive's indexes and small codes are: blanks, a sign
// and the leading digits; a text without leading digits is 0, and values beyond 32 bits stop
// at the largest or smallest 32-bit value.
qint32 lenientIntegerValue(const QString& text);

} // namespace ArchiveFormats
