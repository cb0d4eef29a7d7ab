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

QStringList MailConfigurationNode::addressesInText(const QString& text)
{
    QStringList addresses;
    static const QRegularExpression separators(QStringLiteral("[ ,;]"));
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        const QString address = piece.trimmed();
        if (address.contains(QLatin1Char('@')))
            addresses.append(address);
    }
    return addresses;
}

void MailConfigurationNode::awake()
{
    const QString older = value(olderAddressKey).toString();
    if (older.isEmpty())
        return;
    const QStringList kept = addressesInText(older);
    setValue(QVariant(), olderAddressKey);
    setCustomAddresses(kept);
    setUseCustomAddresses(!kept.isEmpty());
}
