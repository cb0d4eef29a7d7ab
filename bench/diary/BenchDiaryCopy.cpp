#include "BenchDiaryCopy.h"

#include "SharedBenchDiary.h"

#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"

namespace benchdiary {

BenchDiaryCopy::BenchDiaryCopy(const QString& directory)
    : m_directory(SharedBenchDiary::copyOfTenYearDiary(directory))
{
    open();
}

BenchDiaryCopy::~BenchDiaryCopy()
{
    // Closed as a program closes it, so that a later opening of the copy finds a clean end.
    if (m_database && m_database->opened())
        m_database->close(nullptr, true);
}

void BenchDiaryCopy::open()
{
    m_database = std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), m_directory);
    if (!m_database->open())
        qFatal("cannot open the benchmark diary in %s", qPrintable(m_directory));
    m_diary = DiarySelector::selectDiaryInContext(m_database->context());
    m_diary->setDataPath(m_database->dataPathForObject(m_diary));
}

void BenchDiaryCopy::reopen()
{
    m_diary = nullptr;
    m_database->close();
    m_database.reset();
    open();
}

} // namespace benchdiary
