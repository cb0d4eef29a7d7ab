#include "DiaryFixture.h"

#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"

namespace modeltest {

DiaryFixture::DiaryFixture()
    : m_database(std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), m_folder.filePath(QStringLiteral("Database.noindex"))))
{
    if (!m_database->open())
        return;
    m_diary = Diary::insert(m_database->context());
    m_dataPath = m_database->dataPathForObject(m_diary);
}

DiaryFixture::~DiaryFixture() = default;

bool DiaryFixture::save()
{
    return ContextAdditions::save(context());
}

} // namespace modeltest
