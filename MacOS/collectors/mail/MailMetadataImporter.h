#pragma once

#include "platform/sources/FileContentType.h"

// What a file query knows of a mail message file beyond the file system: the subject, the
// senders and recipients (names and addresses, "To" and "Cc"), and the day the message was
// written (its "Date" header; the file's modification time when that cannot be read).
// A message whose header block cannot be read yields nothing beyond the file system's values.
class MailMetadataImporter final : public sources::MetadataImporter {
public:
    // Makes this the importer of mail message files, once per process.
    static void registerForMailMessages();

    std::optional<QVariantMap> importAttributes(const QString& path) const override;
};
