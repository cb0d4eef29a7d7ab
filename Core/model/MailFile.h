#pragma once

#include "File.h"

class MailElementItem;

// The stored message file of a mail item.
class MailFile : public File {
    STORE_ENTITY(MailFile)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, searchIndexID, setSearchIndexID)
    STORE_TO_ONE(MailElementItem, item, setItem)
};
