#pragma once

#include "Core/store/CoreDatabase.h"

#include <QString>

#include <memory>

class Diary;

namespace benchdiary {

// A private copy of the benchmarks' shared ten-year diary, open as the programs open a store:
// what a benchmark may change and measure without touching the cached diary.
class BenchDiaryCopy {
public:
    // Copies the shared diary (making it first when needed) into the directory and opens it.
    explicit BenchDiaryCopy(const QString& directory);
    ~BenchDiaryCopy();

    const QString& directory() const { return m_directory; }
    QString storeFile() const { return CoreDatabase::storeURLForDirectoryPath(m_directory); }
    CoreDatabase& database() const { return *m_database; }
    store::Context& context() const { return *m_database->context(); }
    Diary* diary() const { return m_diary; }

    // Closes and opens the store again, as a program that starts finds it.
    void reopen();

private:
    void open();

    QString m_directory;
    std::unique_ptr<CoreDatabase> m_database;
    Diary* m_diary = nullptr;
};

} // namespace benchdiary
