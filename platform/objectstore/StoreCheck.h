#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace store {

namespace sqlite {
class Connection;
}

// SQLite's quick check of a store file's pages, run on a connection and a thread of its own
// while the store is used: reading the whole file takes long, and nothing of it is needed to
// show what the file holds. Going ends a check that still runs.
class StoreCheck {
public:
    // Told once, on the check's thread, when the check has ended and before wait() returns:
    // passed, or what it found (an error that names the damage, or why the check could not run).
    using Finished = std::function<void(bool passed, const foundation::Error& findings)>;

    // Starts at once.
    StoreCheck(const QString& path, Finished finished);
    ~StoreCheck();
    StoreCheck(const StoreCheck&) = delete;
    StoreCheck& operator=(const StoreCheck&) = delete;

    // Blocks until the check has ended; false with its findings when the file did not pass.
    bool wait(foundation::Error* findings = nullptr);
    bool isFinished() const;

    // The check of an open connection; false when it found damage (named in the error) or could
    // not run.
    static bool quickCheck(sqlite::Connection& connection, foundation::Error* error);

private:
    void run(const QString& path);

    Finished m_finished;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    // Set while the check's connection is open, so that going may interrupt it.
    sqlite::Connection* m_running = nullptr;
    bool m_cancelled = false;
    std::optional<bool> m_passed;
    foundation::Error m_findings;
    std::thread m_thread;
};

} // namespace store
