#include "StableHash.h"

namespace foundation {

quint32 stableHash(QByteArrayView bytes)
{
    constexpr quint32 offsetBasis = 2166136261u;
    constexpr quint32 prime = 16777619u;
    quint32 hash = offsetBasis;
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= prime;
    }
    return hash;
}

quint32 stableHash(QStringView text)
{
    return stableHash(QByteArrayView(text.toUtf8()));
}

} // namespace foundation
