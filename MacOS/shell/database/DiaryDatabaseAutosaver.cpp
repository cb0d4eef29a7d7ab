#include "DiaryDatabaseAutosaver.h"

#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <algorithm>

DiaryDatabaseAutosaver::DiaryDatabaseAutosaver(store::Context* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(saveDelay);
    connect(&m_timer, &QTimer::timeout, this, &DiaryDatabaseAutosaver::tick);
    if (context) {
        connect(context, &store::Context::objectsDidChange, this, &DiaryDatabaseAutosaver::contextChanged);
        connect(context, &store::Context::didSave, this, &DiaryDatabaseAutosaver::contextSaved);
    }
}

DiaryDatabaseAutosaver::~DiaryDatabaseAutosaver()
{
    dispose();
}

void DiaryDatabaseAutosaver::dispose()
{
    if (m_context)
        m_context->disconnect(this);
    m_context = nullptr;
    m_timer.stop();
}

void DiaryDatabaseAutosaver::contextChanged()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void DiaryDatabaseAutosaver::contextSaved()
{
    m_timer.stop();
    m_timer.setInterval(saveDelay);
    m_failedSaves = 0;
}

void DiaryDatabaseAutosaver::tick()
{
    m_timer.stop();
    if (!m_context)
        return;
    if (ContextAdditions::save(*m_context) || !m_context->hasChanges()) {
        m_timer.setInterval(saveDelay);
        m_failedSaves = 0;
        return;
    }
    // The changes stay in the context; they are saved once the store takes them again.
    m_failedSaves = std::min(m_failedSaves + 1, 16);
    const std::chrono::milliseconds delay = std::min<std::chrono::milliseconds>(saveDelay * (1 << m_failedSaves), longestRetryDelay);
    m_timer.start(delay);
}
