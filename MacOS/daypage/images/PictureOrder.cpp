#include "PictureOrder.h"

#include "platform/objectstore/ManagedObject.h"

namespace PictureOrder {

void renumber(const QList<store::ManagedObject*>& items)
{
    static const QString indexKey = QStringLiteral("index");
    for (qsizetype position = 0; position < items.size(); ++position) {
        store::ManagedObject* item = items.at(position);
        if (item->value(indexKey) != QVariant(qint64(position)))
            item->setValue(indexKey, qint64(position));
    }
}

} // namespace PictureOrder
