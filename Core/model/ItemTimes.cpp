#include "ItemTimes.h"

#include <QLocale>

namespace ItemTimes {

QString shortTime(const QDateTime& diaryDate)
{
    // Diary dates keep the wall-clock time in UTC: read it there.
    if (!diaryDate.isValid())
        return QStringLiteral("");
    return shortTime(diaryDate.toUTC().time());
}

QString shortTime(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, shortTimeFormat(locale));
}

QString shortTimeFormat(const QLocale& locale)
{
    // "HH:mm:ss" becomes "HH:mm": the seconds go with the separator before them; quoted
    // literal text stays as it is.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('s')) {
            result.append(c);
            continue;
        }
        if (result.endsWith(QLatin1Char(':')) || result.endsWith(QLatin1Char('.')))
            result.chop(1);
        while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('s'))
            ++i;
    }
    return result;
}

Span spanBetween(const QDateTime& from, const QDateTime& to)
{
    const qint64 seconds = from.isValid() && to.isValid() ? from.secsTo(to) : 0;
    return Span{seconds / 3600, seconds % 3600 / 60, seconds % 60};
}

} // namespace ItemTimes
