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
// A whole number as the archive writes it: digits with an optional sign; a fraction is rounded
// as stringFromInteger rounds it. Nothing for any other text.
std::optional<qint64> integerFromString(const QString& text);

// Temperatures with one to three fraction digits: 12 is "12.0", 12.3456 is "12.346".
QString stringFromTemperature(double value);
// Also reads a decimal comma, as archives written under some languages carry it.
std::optional<double> temperatureFromString(const QString& text);

// Flags are "YES" and "NO". A text reads as true when it begins, after blanks, a sign and
// zeros, with Y, y, T, t or a digit other than 0; anything else is false.
QString stringFromFlag(bool value);
bool flagValue(const QString& text);

} // namespace ArchiveFormats
