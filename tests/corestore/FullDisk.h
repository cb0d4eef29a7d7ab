#pragma once

#include <atomic>

namespace diarytest {

// Stands in for a disk that runs full: while it is full, every write of SQLite in this process
// fails as on a disk without room ("database or disk is full"), and reads go on. It becomes
// SQLite's default file system while it lives, so only connections opened meanwhile use it:
// make it before the store is opened. One at a time.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFull(bool full) { m_full = full; }
    bool isFull() const { return m_full; }
    // Writes refused since it was made.
    int refusedWrites() const { return m_refused; }

    // The one that lives, for SQLite's calls.
    static FullDisk* current();
    bool refuseWrite()
    {
        if (!m_full)
            return false;
        ++m_refused;
        return true;
    }

private:
    std::atomic<bool> m_full{false};
    std::atomic<int> m_refused{0};
};

} // namespace diarytest
