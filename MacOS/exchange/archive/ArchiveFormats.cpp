#include "ArchiveFormats.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ArchiveFormats {

QString stringFromDate(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(two(day.month()), two(day.day()), two(time.hour()), two(time.minute()), two(time.second()));
}

std::optional<QDateTime> dateFromString(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})\\.([0-9]{1,2})\\.([0-9]{1,2}) ([0-9]{1,2}):([0-9]{2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

QString stringFromInteger(qint64 value)
{
    return QString::number(value);
}

QString stringFromInteger(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The default rounding mode rounds ties to even.
    return QString::number(qint64(std::nearbyint(std::clamp(value, double(std::numeric_limits<qint64>::min()),
                                                             double(std::numeric_limits<qint64>::max())))));
}

qint32 lenientIntegerValue(const QString& text)
{
    qsizetype position = 0;
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    bool negative = false;
    if (position < text.size() && (text.at(position) == QLatin1Char('-') || text.at(position) == QLatin1Char('+'))) {
        negative = text.at(position) == QLatin1Char('-');
        ++position;
    }
    qint64 value = 0;
    for (; position < text.size() && text.at(position).unicode() >= '0' && text.at(position).unicode() <= '9'; ++position) {
        value = value * 10 + (text.at(position).unicode() - '0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

std::optional<qint64> integerFromString(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]{1,18}(\\.[0-9]{0,9})?$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return qint64(std::nearbyint(text.toDouble()));
}

QString stringFromTemperature(double value)
{
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QStringLiteral(".0")))
        text.chop(1);
    return text == QStringLiteral("-0.0") ? QStringLiteral("0.0") : text;
}

std::optional<double> temperatureFromString(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]{1,9}([.,][0-9]{0,9})?$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    QString decimal = text;
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    return decimal.toDouble();
}

QString stringFromFlag(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

bool flagValue(const QString& text)
{
    qsizetype position = 0;
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    if (position < text.size() && (text.at(position) == QLatin1Char('-') || text.at(position) == QLatin1Char('+')))
        ++position;
    while (position < text.size() && text.at(position) == QLatin1Char('0'))
        ++position;
    if (position == text.size())
        return false;
    const char16_t first = text.at(position).unicode();
    return first == u'Y' || first == u'y' || first == u'T' || first == u't' || (first >= u'1' && first <= u'9');
}

} // namespace ArchiveFormats
