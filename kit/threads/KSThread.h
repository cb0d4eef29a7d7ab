#pragma once

#include <pthread.h>

#include <atomic>
#include <functional>
#include <memory>

// A joinable worker thread that runs one operation once. The operation stands for an operation
// of a target object called with one argument; an empty operation (no operation or no target)
// runs nothing.
//
// The thread object keeps itself alive while its thread runs, so an owner may let go of it at
// any time; an owner that waits for the end keeps it and calls join(). A thread object is
// started once and never restarted.
class KSThread : public std::enable_shared_from_this<KSThread> {
public:
    using Operation = std::function<void()>;

    // An idle thread object without operation.
    static std::shared_ptr<KSThread> create();
    static std::shared_ptr<KSThread> create(Operation operation);
    // The target's operation called with the argument; the target and the argument are held
    // until the thread object goes. A missing target or operation runs nothing.
    template <class Target, class Argument>
    static std::shared_ptr<KSThread> create(void (Target::*selector)(Argument), std::shared_ptr<Target> target,
        std::decay_t<Argument> argument)
    {
        if (!selector || !target)
            return create();
        return create([selector, target = std::move(target), argument = std::move(argument)] { ((*target).*selector)(argument); });
    }

    // A thread object made with the operation and already started.
    static std::shared_ptr<KSThread> startNewThread(Operation operation);
    template <class Target, class Argument>
    static std::shared_ptr<KSThread> startNewThread(void (Target::*selector)(Argument), std::shared_ptr<Target> target,
        std::decay_t<Argument> argument)
    {
        auto thread = create(selector, std::move(target), std::move(argument));
        thread->start();
        return thread;
    }

    virtual ~KSThread();

    KSThread(const KSThread&) = delete;
    KSThread& operator=(const KSThread&) = delete;

    // Runs the operation on a thread of its own. A failed creation is logged and leaves the
    // object idle. Only the first call starts anything.
    void start();
    // True from start() until the operation has returned; the thread itself ends shortly after.
    bool isRunning() const { return m_running.load(std::memory_order_acquire); }
    // Waits until the thread has ended. Returns at once when it was never started, its start
    // failed, it was joined before, or when called on the thread itself.
    void join();

protected:
    explicit KSThread(Operation operation);

    // Makes the POSIX thread; answers 0 or the error code.
    virtual int createThread(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*), void* argument);

    template <class Derived, class... Arguments>
    static std::shared_ptr<Derived> makeShared(Arguments&&... arguments)
    {
        return std::shared_ptr<Derived>(new Derived(std::forward<Arguments>(arguments)...));
    }

private:
    static void* threadFunction(void* argument);
    void run();

    pthread_t m_thread {};
    pthread_attr_t m_attributes {};
    Operation m_operation;
    std::atomic<bool> m_running = false;
    bool m_startCalled = false;
    bool m_threadMade = false;
    bool m_joined = false;
};
