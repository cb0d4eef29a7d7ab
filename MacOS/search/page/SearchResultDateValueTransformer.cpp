#include "SearchResultDateValueTransformer.h"

#include <QDateTime>
#include <QLocale>

namespace SearchResultDateValueTransformer {

QString transformedValue(const QVariant& date)
{
    const QDateTime value = date.toDateTime();
    if (!value.isValid())
        return {};
    // Diary dates keep the wall-clock day as it was, so the day is read as it stands.
    return QLocale().toString(value.date(), QLocale::ShortFormat);
}

} // namespace SearchResultDateValueTransformer
