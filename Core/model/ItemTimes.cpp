#include "ItemTimes.h"

#include <QLocale>

namespace ItemTimes {

QString shortTime(const QDateTime& diaryDate)
{
    // Diary dates keep the wall-clock time in UTC: read it there.
    if (!diaryDate.isValid())
        return QStringLiteral("");
    return QLocale().toString(diaryDate.toUTC().time(), QLocale::ShortFormat);
}

Span spanBetween(const QDateTime& from, const QDateTime& to)
{
    const qint64 seconds = from.isValid() && to.isValid() ? from.secsTo(to) : 0;
    return Span{seconds / 3600, seconds % 3600 / 60, seconds % 60};
}

} // namespace ItemTimes
