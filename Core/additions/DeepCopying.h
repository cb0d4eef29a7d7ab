#pragma once

#include <QVariant>

namespace DeepCopying {

// A copy in which every list and map, at any depth, is a container of its own that shares no
// storage with the original; other values (strings, data, numbers) are values already.
QVariant deepMutableCopy(const QVariant& value);

} // namespace DeepCopying
