#include "ObjectKeyValues.h"

#include "platform/objectstore/ManagedObject.h"

#include <QObject>

namespace appkit {
namespace {

QVariant propertyPath(const QObject* object, const QStringList& keys)
{
    QVariant value;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!object)
            return ObjectKeyValues(value).valueForKeyPath(keys.mid(i).join(QLatin1Char('.')));
        value = object->property(keys.at(i).toUtf8().constData());
        object = (value.metaType().flags() & QMetaType::PointerToQObject) ? value.value<QObject*>() : nullptr;
    }
    return value;
}

} // namespace

QVariant ObjectKeyValues::valueForKeyPath(const QString& keyPath) const
{
    if (m_object.metaType() == QMetaType::fromType<store::ManagedObject*>()) {
        const auto* object = m_object.value<store::ManagedObject*>();
        return object ? object->valueForKeyPath(keyPath) : QVariant();
    }
    if (m_object.metaType().flags() & QMetaType::PointerToQObject)
        return propertyPath(m_object.value<QObject*>(), keyPath.split(QLatin1Char('.')));
    if (m_object.metaType() == QMetaType::fromType<QVariantMap>())
        return store::VariantMapSource(m_object.toMap()).valueForKeyPath(keyPath);
    return {};
}

} // namespace appkit
