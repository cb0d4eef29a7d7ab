#pragma once

#include "DiaryGenerator.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace benchdiary {

// The ten-year diary every benchmark runs on. It is generated once (seed 1, from 1 January
// 2010) into the user's cache, "$XDG_CACHE_HOME/lorvendale-bench/<data model version>/", or
// below the folder that LORVENDALE_BENCH_CACHE names, and reused while the data model and the
// generator stay the same. The cached diary is never written: a benchmark works on a copy.
class SharedBenchDiary {
public:
    static inline const char* const cacheVariable = "LORVENDALE_BENCH_CACHE";
    // Raised whenever the generator makes other diaries than before.
    static constexpr int generatorRevision = 1;

    static DiaryGenerator::Options options();
    // The ten-year diary's first day, at midnight UTC as days are stored, and how many days it holds.
    static QDateTime firstDay();
    static int dayCount();
    // The cache folder of the current data model version.
    static QString cacheFolder();
    // The store directory of the ten-year diary, generated first when it is missing or stale;
    // progress goes to the standard error. Raises foundation::Exception when it cannot be made.
    static QString tenYearDiary();
    // What the diary holds, with "seconds" (the time its generation took) and "bytes on disk".
    static DiaryCounts tenYearCounts();
    // A private copy of the ten-year diary in the directory (which must not exist yet): the
    // store copied, the element files linked, as they are only ever replaced, never changed.
    static QString copyOfTenYearDiary(const QString& directory);
    // The same for any store directory: its files copied, the element files linked.
    static QString copyOfDiary(const QString& storeDirectory, const QString& directory);

    // The bytes the files below the folder take.
    static qint64 sizeOnDisk(const QString& folder);
    // Prints a generation's progress to the standard error, one line per year.
    static void printProgress(const DiaryGenerator::Progress& progress);

private:
    static QString summaryPath();
    static std::optional<DiaryCounts> readSummary();
};

} // namespace benchdiary
