#pragma once

#include "platform/objectstore/ManagedObject.h"

class Day;
class File;

// The root object of a diary store.
class Diary : public store::ManagedObject {
    STORE_ENTITY(Diary)
public:
    STORE_ATTRIBUTE(qint64, nextFileID, setNextFileID)
    STORE_TO_MANY(Day, days, Days)
    STORE_TO_MANY(File, files, Files)
};
