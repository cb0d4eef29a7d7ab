#pragma once

#include "Element.h"

// What the user writes on a day.
class TextElement : public Element {
    STORE_ENTITY(TextElement)
public:
    STORE_ATTRIBUTE(QByteArray, textData, setTextData)
    STORE_ATTRIBUTE(std::optional<qint64>, searchIndexID, setSearchIndexID)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
};
