#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace foundation {

// A 32-bit hash that is the same in every process and on every launch (FNV-1a over the bytes),
// for values that are stored or shared between programs. qHash is seeded per process and
// must never be used for those.
quint32 stableHash(QByteArrayView bytes);
// The hash of the text's UTF-8 bytes.
quint32 stableHash(QStringView text);

} // namespace foundation
