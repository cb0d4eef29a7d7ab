#pragma once

#include "DiaryObject.h"

class Diary;

// Kept so that stores holding such records stay readable; nothing reads or writes them.
class CalendarModification : public DiaryObject {
    STORE_ENTITY(CalendarModification)
public:
    STORE_ATTRIBUTE(QString, uid, setUid)
    STORE_ATTRIBUTE(QDateTime, occurrence, setOccurrence)
    STORE_ATTRIBUTE(std::optional<qint64>, imported, setImported)
    STORE_TO_ONE(Diary, diary, setDiary)
};
