#include "Search.h"

QString Search::displayTitle() const
{
    return QStringLiteral("");
}

QVariant Search::derivedValue(const QString& key) const
{
    if (key == displayTitleKey)
        return displayTitle();
    return ManagedObject::derivedValue(key);
}
