#pragma once

#include "DiaryObject.h"

class Diary;

// A named date in the sidebar's bookmark list.
class Bookmark : public DiaryObject {
    STORE_ENTITY(Bookmark)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_ATTRIBUTE(QDateTime, date, setDate)
    STORE_ATTRIBUTE(QString, title, setTitle)
    STORE_TO_ONE(Diary, diary, setDiary)
};
