#include "ComputerUsageDurationValueTransformer.h"

#include "Core/logging/LocalizationAdditions.h"

#include <array>
#include <cmath>

QVariant ComputerUsageDurationValueTransformer::transformedValue(const QVariant& value) const
{
    bool isNumber = false;
    const double seconds = value.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(seconds))
        return QString();
    struct Unit {
        qint64 seconds;
        const char* word;
    };
    static constexpr std::array<Unit, 4> units{{{86400, "Days"}, {3600, "Hours"}, {60, "Minutes"}, {1, "Seconds"}}};
    const qint64 whole = qint64(std::floor(seconds));
    for (const Unit& unit : units) {
        if (whole >= unit.seconds) {
            const QString word = LocalizationAdditions::localizedStringForKey(QString::fromLatin1(unit.word), tableName);
            return QStringLiteral("%1 %2").arg(whole / unit.seconds).arg(word);
        }
    }
    return QString();
}
