#pragma once

#include "File.h"
#include "IndexedObject.h"

class MailElementItem;

// The stored message file of a mail item; the mail index reads the message from it.
class MailFile : public File, public IndexedObject {
    STORE_ENTITY(MailFile)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, searchIndexID, setSearchIndexID)
    INDEXED_TO_ONE(MailElementItem, item, setItem)

protected:
    QString defaultExtension() const override { return QStringLiteral("emlx"); }
    // The index must read the new message.
    void didUpdatedData() override { setUpdateIndexRequired(true); }
};
