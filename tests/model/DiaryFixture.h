#pragma once

#include "Core/store/CoreDatabase.h"

#include <QTemporaryDir>

#include <memory>

class Diary;

namespace modeltest {

// A new diary store in a folder of its own, with its diary and data folder, for one test.
class DiaryFixture {
public:
    DiaryFixture();
    ~DiaryFixture();

    bool isReady() const { return m_diary != nullptr; }
    store::Context& context() const { return *m_database->context(); }
    Diary* diary() const { return m_diary; }
    CoreDatabase& database() const { return *m_database; }
    const QString& dataPath() const { return m_dataPath; }

    // Saves the main context; false (logged) when the store refused.
    bool save();
    // A further context on the store, to read what a save wrote.
    std::unique_ptr<store::Context> freshContext() const { return m_database->createNewContext(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<CoreDatabase> m_database;
    Diary* m_diary = nullptr;
    QString m_dataPath;
};

} // namespace modeltest
