#include "MailQuery.h"

#include "MacOS/collectors/mail/MailMetadataImporter.h"
#include "MacOS/collectors/mail/MailParser.h"

#include "platform/sources/FileContentType.h"
#include "platform/sources/MailMessageFile.h"
#include "platform/sources/MetadataAttributes.h"

namespace {

namespace Attribute = sources::MetadataAttribute;

constexpr qint64 draftBit = qint64(1) << 6;
constexpr qint64 junkBit = qint64(1) << 24;
constexpr qint64 notJunkBit = qint64(1) << 25;
constexpr qint64 junkLevelBit = qint64(1) << 29;

std::optional<qint64> flagsOf(const QVariant& metadata)
{
    const QVariantMap values = metadata.toMap();
    const auto flags = values.constFind(QStringLiteral("flags"));
    if (flags == values.cend())
        return std::nullopt;
    bool ok = false;
    const qint64 value = flags->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QStringList headerList(const MailParser::Headers& headers, const QString& name)
{
    const auto value = headers.constFind(name);
    return value == headers.cend() ? QStringList() : QStringList{*value};
}

} // namespace

MailQuery::MailQuery(QObject* parent)
    : SpotlightQuery(parent)
{
    MailMetadataImporter::registerForMailMessages();
    setAttributes({Attribute::subject, Attribute::authorEmailAddresses, Attribute::authors, Attribute::recipientEmailAddresses,
        Attribute::recipients, Attribute::path, Attribute::contentCreationDate});
    setFilterExpression(QStringLiteral("kMDItemContentType='%1'").arg(sources::FileContentTypes::mailMessage));
}

std::optional<bool> MailQuery::junkState(const QString& path, const std::optional<qint64>& flags) const
{
    if (path.contains(QLatin1String("/Spam.imapmbox/")))
        return true;
    if (!flags)
        return std::nullopt;
    if (*flags & junkBit)
        return true;
    if (*flags & notJunkBit)
        return false;
    if (*flags & junkLevelBit)
        return true;
    return std::nullopt;
}

std::optional<QVariantMap> MailQuery::prepareItem(const QVariantMap& attributes) const
{
    const QString path = attributes.value(Attribute::path).toString();
    if (path.isEmpty()) {
        info(foundation::format(QStringLiteral("missing path (all attributes: %@)"), attributes));
        return std::nullopt;
    }
    if (!attributes.value(Attribute::contentCreationDate).toDateTime().isValid()) {
        info(foundation::format(QStringLiteral("missing date (all attributes: %@)"), attributes));
        return std::nullopt;
    }
    if (path.contains(QLatin1String("/Outbox.mbox/"))) {
        log(QStringLiteral("don't log email on 'Outbox'"));
        return std::nullopt;
    }
    const std::optional<QByteArray> file = sources::MailMessageFile::readFramed(path);
    if (!file) {
        error(QStringLiteral("unable to load the email file from path: %@"), path);
        return std::nullopt;
    }
    QVariant metadata;
    const std::optional<QByteArray> message = MailParser::parseEmailDataFromSpotlightData(*file, &metadata);
    if (!message || !metadata.isValid()) {
        log(QStringLiteral("unable to parse metadata at path '%@'"), path);
        return std::nullopt;
    }
    MailParser parser;
    if (!parser.append(*message)) {
        log(QStringLiteral("unable to parse email at path: %@"), path);
        return std::nullopt;
    }
    const std::optional<MailParser::Headers> headers = parser.headers();
    if (!headers) {
        log(QStringLiteral("unable to access headers for mail at path '%@'"), path);
        return std::nullopt;
    }
    const QString messageId = headers->value(QStringLiteral("message-id"));
    if (messageId.isEmpty()) {
        log(QStringLiteral("there is no message id header at path: %@"), path);
        return std::nullopt;
    }
    const QString type = headers->value(QStringLiteral("x-uniform-type-identifier"));
    if (type == QLatin1String("com.apple.mail-draft")) {
        info(foundation::format(QStringLiteral("mail type is draft -> ignore mail at path '%@'"), path));
        return std::nullopt;
    }
    if (type == QLatin1String("com.apple.mail-rss-article")) {
        info(foundation::format(QStringLiteral("mail type is rss -> ignore mail at path '%@'"), path));
        return std::nullopt;
    }
    if (type == QLatin1String("com.apple.mail-note")) {
        info(foundation::format(QStringLiteral("mail type is note -> ignore mail at path '%@'"), path));
        return std::nullopt;
    }
    const std::optional<qint64> flags = flagsOf(metadata);
    const std::optional<bool> junk = junkState(path, flags);
    if (flags && (*flags & draftBit)) {
        log(QStringLiteral("draft flag is set -> ignore mail at path '%@'"), path);
        return std::nullopt;
    }

    QVariantMap item = attributes;
    if (!item.contains(Attribute::subject))
        item.insert(Attribute::subject, headers->value(QStringLiteral("subject"), QStringLiteral("")));
    for (const auto& [key, header] : {std::pair{Attribute::authorEmailAddresses, QStringLiteral("from")}, std::pair{Attribute::authors, QStringLiteral("from")},
             std::pair{Attribute::recipientEmailAddresses, QStringLiteral("to")}, std::pair{Attribute::recipients, QStringLiteral("to")}}) {
        if (!item.contains(key))
            item.insert(key, headerList(*headers, header));
    }
    item.insert(messageIdKey, messageId);
    if (junk)
        item.insert(spamKey, *junk);
    return item;
}
