#include "DeepCopying.h"

#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

namespace DeepCopying {
namespace {

template <class Map>
QVariant copyEntries(const Map& entries)
{
    Map copy;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        copy.insert(entry.key(), deepMutableCopy(entry.value()));
    return copy;
}

} // namespace

QVariant deepMutableCopy(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList: {
        QVariantList copy;
        const QVariantList elements = value.toList();
        copy.reserve(elements.size());
        for (const QVariant& element : elements)
            copy.append(deepMutableCopy(element));
        return copy;
    }
    case QMetaType::QVariantMap:
        return copyEntries(value.toMap());
    case QMetaType::QVariantHash:
        return copyEntries(value.toHash());
    default:
        return value;
    }
}

} // namespace DeepCopying
