#include "DiaryFixture.h"

#include "Core/store/ContextAdditions.h"

#include <QtTest>

namespace diarytest {

DiaryFixture::DiaryFixture()
    : m_directory(m_root.filePath(QStringLiteral("Database.noindex")))
{
    load();
}

DiaryFixture::~DiaryFixture() = default;

void DiaryFixture::load()
{
    m_database = std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), m_directory);
    if (!m_database->open())
        qFatal("the test store does not open");
    const QList<Diary*> diaries = ContextAdditions::fetchObjectsOf<Diary>(context(), {});
    m_diary = diaries.isEmpty() ? Diary::insert(&context()) : diaries.first();
}

void DiaryFixture::reopen()
{
    m_diary = nullptr;
    m_database->close(nullptr, true);
    m_database.reset();
    load();
}

bool DiaryFixture::save()
{
    return ContextAdditions::save(context());
}

} // namespace diarytest
