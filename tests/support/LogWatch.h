#pragma once

#include <QString>

#include <atomic>

namespace testsupport {

// Notes, while it lives, whether (and how often) a log message holding the text was written, so
// that a test can wait for what only the log tells. Messages still reach the handler before it (and so the
// test's expectations of ignored messages). One at a time.
class LogWatch {
public:
    explicit LogWatch(QString text);
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    bool seen() const { return m_count > 0; }
    // How many such messages were written.
    int count() const { return m_count; }

private:
    QString m_text;
    std::atomic<int> m_count{0};
};

} // namespace testsupport
