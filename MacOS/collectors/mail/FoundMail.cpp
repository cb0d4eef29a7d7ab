#include "FoundMail.h"

#include "MacOS/collectors/query/MailQuery.h"

#include "Core/dates/DateAdditions.h"
#include "platform/sources/MetadataAttributes.h"

#include <algorithm>

namespace {

namespace Attribute = sources::MetadataAttribute;

// Names when each address has one, otherwise the addresses themselves.
QStringList displayTexts(const QStringList& names, const QStringList& addresses)
{
    return names.size() == addresses.size() ? names : addresses;
}

void appendOthers(QStringList& people, const QStringList& displays, const QStringList& addresses, const QStringList& ownAddresses)
{
    for (qsizetype index = 0; index < addresses.size(); ++index) {
        const QString& display = displays.at(index);
        if (!ownAddresses.contains(addresses.at(index)) && !people.contains(display))
            people.append(display);
    }
}

void nameBareAddresses(QStringList& displays, const QStringList& addresses, const std::function<std::optional<QString>(const QString&)>& nameOf)
{
    for (qsizetype index = 0; index < displays.size() && index < addresses.size(); ++index) {
        if (displays.at(index) != addresses.at(index))
            continue;
        if (const std::optional<QString> name = nameOf(addresses.at(index)))
            displays[index] = *name;
    }
}

bool takesPart(const QStringList& addresses, const QStringList& ownAddresses)
{
    return std::any_of(addresses.cbegin(), addresses.cend(), [&](const QString& address) { return ownAddresses.contains(address); });
}

} // namespace

FoundMail FoundMail::fromItem(const QVariantMap& item)
{
    FoundMail mail;
    mail.path = item.value(Attribute::path).toString();
    const QDateTime written = item.value(Attribute::contentCreationDate).toDateTime();
    if (written.isValid())
        mail.date = DateAdditions::diaryDate(written);
    mail.subject = item.value(Attribute::subject).toString();
    mail.messageId = item.value(MailQuery::messageIdKey).toString();
    if (item.contains(MailQuery::spamKey))
        mail.spam = item.value(MailQuery::spamKey).toBool();
    mail.senderAddresses = item.value(Attribute::authorEmailAddresses).toStringList();
    mail.senders = displayTexts(item.value(Attribute::authors).toStringList(), mail.senderAddresses);
    mail.recipientAddresses = item.value(Attribute::recipientEmailAddresses).toStringList();
    mail.recipients = displayTexts(item.value(Attribute::recipients).toStringList(), mail.recipientAddresses);
    return mail;
}

void FoundMail::nameKnownAddresses(const std::function<std::optional<QString>(const QString& address)>& nameOf)
{
    nameBareAddresses(senders, senderAddresses, nameOf);
    nameBareAddresses(recipients, recipientAddresses, nameOf);
}

QStringList FoundMail::correspondents(const QStringList& ownAddresses) const
{
    QStringList people;
    if (takesPart(senderAddresses, ownAddresses))
        appendOthers(people, recipients, recipientAddresses, ownAddresses);
    if (takesPart(recipientAddresses, ownAddresses))
        appendOthers(people, senders, senderAddresses, ownAddresses);
    return people;
}
