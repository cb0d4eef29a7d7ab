#include "StoreCheck.h"

#include "Sqlite.h"

#include <QStringList>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace store {

StoreCheck::StoreCheck(const QString& path, Finished finished)
    : m_finished(std::move(finished))
{
    m_thread = std::thread([this, path] { run(path); });
}

StoreCheck::~StoreCheck()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        if (m_running)
            sqlite3_interrupt(m_running->handle());
    }
    m_thread.join();
}

bool StoreCheck::quickCheck(sqlite::Connection& connection, foundation::Error* error)
{
    sqlite::Statement statement = connection.prepareOnce(QStringLiteral("PRAGMA quick_check"), error);
    if (!statement.isValid())
        return false;
    QStringList findings;
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW)
        findings.append(statement.text(0));
    if (result != SQLITE_DONE) {
        if (error)
            *error = connection.lastError(QStringLiteral("the quick check of the store could not run"));
        return false;
    }
    if (findings == QStringList{QStringLiteral("ok")})
        return true;
    if (error)
        *error = connection.errorForCode(SQLITE_CORRUPT, QStringLiteral("the quick check found damage: %1").arg(findings.mid(0, 5).join(QStringLiteral("; "))));
    return false;
}

void StoreCheck::run(const QString& path)
{
    // Whatever else the program does comes first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    foundation::Error findings;
    bool passed = false;
    std::unique_ptr<sqlite::Connection> connection = sqlite::Connection::open(path, sqlite::Connection::Mode::ReadOnly, &findings);
    if (connection) {
        bool started = false;
        {
            std::lock_guard lock(m_mutex);
            started = !m_cancelled;
            if (started)
                m_running = connection.get();
        }
        if (started)
            passed = quickCheck(*connection, &findings);
        std::lock_guard lock(m_mutex);
        m_running = nullptr;
    }
    connection.reset();
    bool cancelled = false;
    {
        std::lock_guard lock(m_mutex);
        cancelled = m_cancelled;
    }
    if (cancelled && !passed)
        findings = foundation::Error(sqlite::errorDomain, SQLITE_INTERRUPT,
                                     {{foundation::ErrorKey::LocalizedDescription, QStringLiteral("the check of the store was ended")}});
    // Told before anyone waiting goes on, so that what the findings bring about is in place. A
    // check that was ended found nothing worth telling.
    if (m_finished && !cancelled)
        m_finished(passed, findings);
    {
        std::lock_guard lock(m_mutex);
        m_passed = passed;
        m_findings = findings;
    }
    m_ended.notify_all();
}

bool StoreCheck::wait(foundation::Error* findings)
{
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return m_passed.has_value(); });
    if (!*m_passed && findings)
        *findings = m_findings;
    return *m_passed;
}

bool StoreCheck::isFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_passed.has_value();
}

} // namespace store
