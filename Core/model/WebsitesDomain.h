#pragma once

#include "DiaryObject.h"

class Diary;
class WebsitesElementItem;

// One web host of the diary, shared by the visited pages of all days.
class WebsitesDomain : public DiaryObject {
    STORE_ENTITY(WebsitesDomain)
public:
    STORE_ATTRIBUTE(QString, name, setName)
    STORE_TO_MANY(WebsitesElementItem, items, Items)
    STORE_TO_ONE(Diary, diary, setDiary)
};
