#include "FlooredDiaryCopy.h"

#include "Core/model/Diary.h"

namespace benchdiary {

void FlooredDiaryCopy::open()
{
    folder = std::make_unique<QTemporaryDir>();
    diary = std::make_unique<BenchDiaryCopy>(folder->filePath(QStringLiteral("Database.noindex")));
    floor = std::make_unique<SqliteFloor>(diary->storeFile());
    diaryKey = diary->diary()->objectID().primaryKey();
}

void FlooredDiaryCopy::close()
{
    floor.reset();
    diary.reset();
}

} // namespace benchdiary
