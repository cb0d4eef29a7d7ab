#include "DiaryFixture.h"

#include "Core/model/DiarySelector.h"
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
    m_diary = DiarySelector::selectDiaryInContext(m_database->context());
    m_diary->setDataPath(m_database->dataPathForObject(m_diary));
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

std::unique_ptr<store::sqlite::Connection> DiaryFixture::holdWriteLock(int busyTimeoutMs)
{
    context().persistentStoreCoordinator()->setBusyTimeout(busyTimeoutMs);
    std::unique_ptr<store::sqlite::Connection> other = store::sqlite::Connection::open(
        CoreDatabase::storeURLForDirectoryPath(m_directory), store::sqlite::Connection::Mode::ReadWrite, nullptr);
    if (!other || !other->exec(QStringLiteral("BEGIN IMMEDIATE"), nullptr))
        qFatal("cannot take the store's write lock");
    return other;
}

ChangeCounter::ChangeCounter(const store::ManagedObject* object, const QString& key)
    : m_observation(object->observe(key, [count = m_count](const store::Change& change) {
        if (!change.isPrior)
            ++*count;
    }))
{
}

} // namespace diarytest
