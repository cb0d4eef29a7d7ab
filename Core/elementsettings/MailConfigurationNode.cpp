#include "MailConfigurationNode.h"

#include "Core/registry/ClassRegistration.h"

#include <QRegularExpression>

LORVENDALE_REGISTER_CLASS(MailConfigurationNode)

MailConfigurationNode::MailConfigurationNode(const QString& userDefaultsKey, QObject* parent)
    : TypedElementConfigurationNode(userDefaultsKey, parent)
{
    announceStoredKeyAsProperty(useCustomAddressesKey, QStringLiteral("useCustomAddresses"));
    announceStoredKeyAsProperty(customAddressesKey, QStringLiteral("customAddresses"));
    awake();
}

bool MailConfigurationNode::useCustomAddresses() const
{
    return flagValue(useCustomAddressesKey, false);
}

void MailConfigurationNode::setUseCustomAddresses(bool use)
{
    setValue(use, useCustomAddressesKey);
}

QStringList MailConfigurationNode::customAddresses() const
{
    return textListValue(customAddressesKey);
}

void MailConfigurationNode::setCustomAddresses(const QStringList& addresses)
{
    setValue(QVariant(QVariantList(addresses.cbegin(), addresses.cend())), customAddressesKey);
}

void MailConfigurationNode::awake()
{
    const QString older = value(olderAddressKey).toString();
    if (older.isEmpty())
        return;
    QStringList kept;
    static const QRegularExpression separators(QStringLiteral("[ ,;]"));
    for (const QString& piece : older.split(separators, Qt::SkipEmptyParts)) {
        const QString address = piece.trimmed();
        if (!address.isEmpty() && address.contains(QLatin1Char('@')))
            kept.append(address);
    }
    setValue(QVariant(), olderAddressKey);
    setCustomAddresses(kept);
    setUseCustomAddresses(!kept.isEmpty());
}
