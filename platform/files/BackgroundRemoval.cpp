#include "BackgroundRemoval.h"

#include <QFile>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace files::BackgroundRemoval {

namespace {

class Remover {
public:
    ~Remover()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(const QString& path)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::filesystem::path(QFile::encodeName(path).toStdString()));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_changed.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            const std::filesystem::path path = m_queue.front();
            m_queue.pop_front();
            m_busy = true;
            lock.unlock();
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
            lock.lock();
            m_busy = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::filesystem::path> m_queue;
    std::thread m_thread;
    bool m_busy = false;
    bool m_ending = false;
};

Remover& remover()
{
    static Remover instance;
    return instance;
}

} // namespace

void removeLater(const QString& path)
{
    if (!path.isEmpty())
        remover().add(path);
}

void waitForRemovals()
{
    remover().wait();
}

} // namespace files::BackgroundRemoval
