#pragma once

#include "DiaryObject.h"

class ApplicationsUsageElementItem;
class Diary;

// One application of the diary, shared by its usage items of every day.
class Application : public DiaryObject {
    STORE_ENTITY(Application)
public:
    STORE_ATTRIBUTE(QString, bundleID, setBundleID)
    STORE_ATTRIBUTE(QString, name, setName)
    STORE_TO_MANY(ApplicationsUsageElementItem, usageItems, UsageItems)
    STORE_TO_ONE(Diary, diary, setDiary)

    // The diary's application of that identifier, made with the name when missing (an existing
    // one keeps its name). Raises "unable to fetch application object" when the store cannot
    // answer.
    static Application* applicationWithBundleID(Diary* diary, const QString& bundleID, const QString& name);
};
