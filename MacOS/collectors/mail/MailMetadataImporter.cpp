#include "MailMetadataImporter.h"

#include "MailAddressList.h"
#include "MailParser.h"

#include "platform/sources/MailMessageFile.h"
#include "platform/sources/MetadataAttributes.h"

#include <QDateTime>
#include <QRegularExpression>

#include <mutex>

namespace {

namespace Attribute = sources::MetadataAttribute;

std::optional<QDateTime> messageDate(const QString& rawDate)
{
    static const QRegularExpression comments(QStringLiteral(R"(\([^()]*\))"));
    QString text = rawDate;
    text.remove(comments);
    const QDateTime date = QDateTime::fromString(text.simplified(), Qt::RFC2822Date);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

void insertAddresses(QVariantMap& attributes, const QList<MailAddress>& mailboxes, const QString& namesKey, const QString& addressesKey)
{
    if (mailboxes.isEmpty())
        return;
    QStringList names;
    QStringList addresses;
    for (const MailAddress& mailbox : mailboxes) {
        names << mailbox.displayText();
        addresses << mailbox.address;
    }
    attributes.insert(namesKey, names);
    attributes.insert(addressesKey, addresses);
}

} // namespace

void MailMetadataImporter::registerForMailMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sources::FileContentTypes::registerImporter(sources::FileContentTypes::mailMessage, std::make_shared<MailMetadataImporter>());
    });
}

std::optional<QVariantMap> MailMetadataImporter::importAttributes(const QString& path) const
{
    const std::optional<QByteArray> file = sources::MailMessageFile::readFramed(path);
    if (!file)
        return std::nullopt;
    QVariantMap attributes;
    const std::optional<QByteArray> message = MailParser::parseEmailDataFromSpotlightData(*file);
    if (!message)
        return attributes;
    MailParser parser;
    if (!parser.append(*message))
        return attributes;
    const std::optional<MailParser::Headers> headers = parser.headers();
    const std::optional<MailParser::Headers> raw = parser.rawHeaders();
    if (!headers || !raw)
        return attributes;
    const QString subject = headers->value(QStringLiteral("subject"));
    if (!subject.isEmpty())
        attributes.insert(Attribute::subject, subject);
    insertAddresses(attributes, MailAddressList::parse(raw->value(QStringLiteral("from")), parser), Attribute::authors,
        Attribute::authorEmailAddresses);
    const QList<MailAddress> recipients = MailAddressList::parse(raw->value(QStringLiteral("to")), parser)
        + MailAddressList::parse(raw->value(QStringLiteral("cc")), parser);
    insertAddresses(attributes, recipients, Attribute::recipients, Attribute::recipientEmailAddresses);
    if (const std::optional<QDateTime> written = messageDate(raw->value(QStringLiteral("date"))))
        attributes.insert(Attribute::contentCreationDate, *written);
    return attributes;
}
