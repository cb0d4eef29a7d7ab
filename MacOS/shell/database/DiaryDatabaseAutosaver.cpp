#include "DiaryDatabaseAutosaver.h"

#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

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
}

void DiaryDatabaseAutosaver::tick()
{
    m_timer.stop();
    if (m_context)
        ContextAdditions::save(*m_context);
}
