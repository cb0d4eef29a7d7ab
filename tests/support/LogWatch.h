#pragma once

#include <QString>

#include <atomic>

namespace testsupport {

// Notes, while it lives, whether a log message holding the text was written, so that a test
// can wait for what only the log tells. Messages still reach the handler before it (and so the
// test's expectations of ignored messages). One at a time.
class LogWatch {
public:
    explicit LogWatch(QString text);
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    bool seen() const { return m_seen; }

private:
    QString m_text;
    std::atomic<bool> m_seen{false};
};

} // namespace testsupport
