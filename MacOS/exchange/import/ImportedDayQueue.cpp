#include "ImportedDayQueue.h"

#include "Core/logging/ErrorAdditions.h"

void ImportedDayQueue::deleteAll()
{
    for (const ImportedDayPointer& day : std::as_const(m_days))
        day->deleteTempFiles();
    m_days.clear();
}

void ImportedDayQueue::open()
{
    if (m_delegate)
        m_delegate->importStreamOpened(*this, quint64(m_days.size()));
}

void ImportedDayQueue::read()
{
    if (!m_delegate)
        return;
    if (m_days.isEmpty()) {
        m_delegate->importStreamReadFailed(*this, ErrorAdditions::errorWithUserInfo({{foundation::ErrorKey::LocalizedDescription, QStringLiteral("No more days.")}}));
        return;
    }
    m_delegate->importStreamReadDay(*this, m_days.takeFirst());
}
