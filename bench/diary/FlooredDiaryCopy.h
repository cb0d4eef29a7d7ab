#pragma once

#include "BenchDiaryCopy.h"
#include "SqliteFloor.h"

#include <QTemporaryDir>

#include <memory>

namespace benchdiary {

// A private copy of the ten-year diary in a folder of its own, beside a plain SQLite connection
// to the same file for the floors measured in the same run.
struct FlooredDiaryCopy {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<BenchDiaryCopy> diary;
    std::unique_ptr<SqliteFloor> floor;
    // The diary's row, as the floors' queries name it.
    qint64 diaryKey = 0;

    // Copies the diary and opens both; once the application exists.
    void open();
    // The floor's connection first, then the copy: before the application goes.
    void close();
};

} // namespace benchdiary
