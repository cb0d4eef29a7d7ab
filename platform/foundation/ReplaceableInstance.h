#pragma once

#include <QMutex>

#include <functional>
#include <memory>

namespace foundation {

// A process-wide service object, made on first use by a factory, that tests may replace.
template <class T>
class ReplaceableInstance {
public:
    explicit ReplaceableInstance(std::function<std::shared_ptr<T>()> make) : m_make(std::move(make)) {}

    std::shared_ptr<T> get()
    {
        const QMutexLocker locker(&m_mutex);
        if (!m_instance)
            m_instance = m_make();
        return m_instance;
    }

    // None makes the next get() use the factory again.
    void replace(std::shared_ptr<T> instance)
    {
        const QMutexLocker locker(&m_mutex);
        m_instance = std::move(instance);
    }

private:
    QMutex m_mutex;
    std::function<std::shared_ptr<T>()> m_make;
    std::shared_ptr<T> m_instance;
};

} // namespace foundation
