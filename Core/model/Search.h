#pragma once

#include "DiaryObject.h"

class Day;
class Diary;

// The base of the saved searches: the days found at the last evaluation, and whether an
// evaluation is due or running. Abstract: only its kinds are made, and fetches name them.
class Search : public DiaryObject {
public:
    // Posted with the search as object after its filter changed.
    static inline const QString filterUpdatedNotificationName = QStringLiteral("SearchFilterUpdatedNotificationName");
    static inline const QString displayTitleKey = QStringLiteral("displayTitle");

    static const store::EntityClass& staticEntityClass();
    const store::EntityClass& entityClass() const override { return staticEntityClass(); }

    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_ATTRIBUTE(bool, temporary, setTemporary)
    STORE_TO_MANY(Day, days, Days)
    STORE_TO_ONE(Diary, diary, setDiary)

    // Never stored: after loading every search starts clean and idle.
    bool isDirty() const { return m_dirty; }
    void setIsDirty(bool dirty) { m_dirty = dirty; }
    bool isFetching() const { return m_fetching; }
    void setIsFetching(bool fetching) { m_fetching = fetching; }

    virtual QString displayTitle() const;

protected:
    QVariant derivedValue(const QString& key) const override;
    bool hasUnstoredState() const override { return m_dirty || m_fetching || DiaryObject::hasUnstoredState(); }

private:
    bool m_dirty = false;
    bool m_fetching = false;
};
