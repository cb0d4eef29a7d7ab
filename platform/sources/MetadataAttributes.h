#pragma once

#include <QString>

namespace sources {

// The names under which a file query hands out what it knows of a found file.
namespace MetadataAttribute {
inline const QString path = QStringLiteral("kMDItemPath");
inline const QString contentType = QStringLiteral("kMDItemContentType");
inline const QString displayName = QStringLiteral("kMDItemDisplayName");
inline const QString contentModificationDate = QStringLiteral("kMDItemContentModificationDate");
inline const QString contentCreationDate = QStringLiteral("kMDItemContentCreationDate");
inline const QString subject = QStringLiteral("kMDItemSubject");
inline const QString authors = QStringLiteral("kMDItemAuthors");
inline const QString authorEmailAddresses = QStringLiteral("kMDItemAuthorEmailAddresses");
inline const QString recipients = QStringLiteral("kMDItemRecipients");
inline const QString recipientEmailAddresses = QStringLiteral("kMDItemRecipientEmailAddresses");
inline const QString url = QStringLiteral("kMDItemURL");
} // namespace MetadataAttribute

} // namespace sources
