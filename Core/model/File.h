#pragma once

#include "platform/objectstore/ManagedObject.h"

class Diary;

// The base of the element files: bytes kept outside the store, named by internal identifier.
class File : public store::ManagedObject {
    STORE_ENTITY(File)
public:
    STORE_ATTRIBUTE(QString, extension, setExtension)
    STORE_ATTRIBUTE(std::optional<qint64>, internalID, setInternalID)
    STORE_TO_ONE(Diary, diary, setDiary)
};
