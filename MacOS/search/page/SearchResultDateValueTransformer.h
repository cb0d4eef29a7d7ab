#pragma once

#include <QString>
#include <QVariant>

// The date of a search result as the result list shows it: the short date, without the time.
namespace SearchResultDateValueTransformer {

QString transformedValue(const QVariant& date);

} // namespace SearchResultDateValueTransformer
