#include "KSFileSizeTransformer.h"

#include "platform/objectstore/Predicate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Unit {
    quint64 factor;
    const char* format;
};

// Largest first; the quotient is taken in single precision, as the sizes have always been shown.
constexpr Unit units[] = {
    {1'000'000'000'000ULL, "%.1f TB"},
    {1'000'000'000ULL, "%.1f GB"},
    {1'000'000ULL, "%.1f MB"},
    {1'000ULL, "%.1f kB"},
};

quint64 unsignedValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        // Negative counts wrap as the unsigned conversion of a signed number does; counts
        // beyond the range stop at its end.
        const double count = value.toDouble();
        if (std::isnan(count))
            return 0;
        if (count >= 18446744073709551615.0)
            return std::numeric_limits<quint64>::max();
        if (count >= 9223372036854775807.0)
            return quint64(count);
        return quint64(qint64(std::max(count, -9223372036854775808.0)));
    }
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong || value.typeId() == QMetaType::UInt)
        return value.toULongLong();
    return quint64(value.toLongLong());
}

} // namespace

QVariant KSFileSizeTransformer::transformedValue(const QVariant& value) const
{
    if (!store::predicates::isNumber(value))
        return QStringLiteral("0 kB");
    return bytesToInformationString(unsignedValue(value));
}

QString KSFileSizeTransformer::bytesToInformationString(quint64 bytes)
{
    for (const Unit& unit : units) {
        if (bytes >= unit.factor)
            return QString::asprintf(unit.format, double(float(bytes) / float(unit.factor)));
    }
    return QString::asprintf("%u B", unsigned(bytes));
}
