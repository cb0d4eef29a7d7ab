#pragma once

#include "Core/model/Diary.h"
#include "Core/store/CoreDatabase.h"
#include "platform/objectstore/Sqlite.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

namespace diarytest {

// A moment on the UTC clock, the way diary dates keep their wall-clock time.
inline QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

// A diary in a store directory of its own, loaded as the programs load it: the one diary
// object with its data folder set.
class DiaryFixture {
public:
    DiaryFixture();
    ~DiaryFixture();

    store::Context& context() const { return *m_database->context(); }
    Diary* diary() const { return m_diary; }
    CoreDatabase& database() const { return *m_database; }
    const QString& storeDirectory() const { return m_directory; }

    // Closes the store without saving and loads it again; every object pointer is gone.
    void reopen();
    bool save();

    // Another connection that holds the store file's write lock while it lives, so that saves
    // of the diary fail for real once they have waited the given time.
    std::unique_ptr<store::sqlite::Connection> holdWriteLock(int busyTimeoutMs = 50);

private:
    void load();

    QTemporaryDir m_root;
    QString m_directory;
    std::unique_ptr<CoreDatabase> m_database;
    Diary* m_diary = nullptr;
};

// The announcements of one key of one object.
class ChangeCounter {
public:
    ChangeCounter(const store::ManagedObject* object, const QString& key);
    int count() const { return *m_count; }

private:
    std::shared_ptr<int> m_count = std::make_shared<int>(0);
    store::Observation m_observation;
};

} // namespace diarytest
