#include "PersonNameFormatter.h"

QString PersonNameFormatter::formatPersonName(const QString& name)
{
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0)
        return name;
    const QString familyName = name.left(comma).trimmed();
    const QString givenNames = name.mid(comma + 1).trimmed();
    QString formatted = givenNames + QLatin1Char(' ') + familyName;
    return formatted.replace(QLatin1Char(','), QLatin1Char(' '));
}
