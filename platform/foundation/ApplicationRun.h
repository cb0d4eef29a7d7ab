#pragma once

#include <functional>

namespace foundation {

// The run of a program's event loop, and its end from wherever the end is asked for: a
// call-back, a signal handler or the event loop of a modal alert. Asking leaves every running
// event loop, modal ones included; the program's ending (saving, letting go of the store,
// disposing) runs once, after the outermost loop has returned, so that nothing it disposes
// still has a call-back running below it. Main thread only.
class ApplicationRun {
public:
    explicit ApplicationRun(std::function<void()> ending);
    ~ApplicationRun();

    ApplicationRun(const ApplicationRun&) = delete;
    ApplicationRun& operator=(const ApplicationRun&) = delete;

    // Asks for the end; the exit status is the first failure (non-zero status) asked for, also
    // one asked for after the end was, or else 0. Returns at once: nothing is ended or disposed
    // inside the caller.
    void terminate(int status = 0);
    bool isTerminating() const { return m_terminating; }

    // Runs the event loop until the end is asked for (not at all when it was asked for
    // already) or the loop is left another way, then the ending and the deletions it left for
    // the next turn; the exit status.
    int exec();
    // Runs the ending unless it ran already.
    void finish();
    bool hasFinished() const { return m_finished; }

private:
    std::function<void()> m_ending;
    int m_status = 0;
    bool m_terminating = false;
    bool m_finished = false;
};

} // namespace foundation
