#include "MailElementValueTransformers.h"

#include "Core/elementsettings/MailConfigurationNode.h"
#include <QStringList>

namespace {

bool isList(const QVariant& value)
{
    return value.canConvert<QVariantList>() && value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray;
}

} // namespace

QVariant MailElementDeleteMenuItemEnabledValueTransformer::transformedValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return true;
    return isList(value) && !value.toList().isEmpty();
}

QVariant MailElementOpenUsingAppleMailValueTransformer::transformedValue(const QVariant& value) const
{
    return value.isValid() && isList(value) && !value.toList().isEmpty();
}

QVariant MailAddressesArrayToStringValueTransformer::transformedValue(const QVariant& value) const
{
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QVariantList) {
        error(QStringLiteral("transformedValue: invalid type: %@"), value);
        return QString();
    }
    return value.toStringList().join(QStringLiteral(", "));
}

QVariant MailAddressesArrayToStringValueTransformer::reverseTransformedValue(const QVariant& value) const
{
    if (value.typeId() != QMetaType::QString) {
        error(QStringLiteral("reverseTransformedValue: invalid type: %@"), value);
        return QStringList();
    }
    return MailConfigurationNode::addressesInText(value.toString());
}
