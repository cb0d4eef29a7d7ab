#pragma once

#include "Core/model/Diary.h"
#include "Core/store/CoreDatabase.h"

#include <QTemporaryDir>

#include <memory>

namespace diarytest {

// A diary in a store directory of its own.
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

private:
    void load();

    QTemporaryDir m_root;
    QString m_directory;
    std::unique_ptr<CoreDatabase> m_database;
    Diary* m_diary = nullptr;
};

} // namespace diarytest
