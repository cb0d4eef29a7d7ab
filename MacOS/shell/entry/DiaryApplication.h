#pragma once

#include <QApplication>

class KSComponentCheck;

namespace foundation {
class Error;
}

// What the application tells its delegate: that launching has finished (the event loop runs),
// and that it is about to end. Termination is never cancelled.
class DiaryApplicationDelegate {
public:
    virtual ~DiaryApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() = 0;
    // Every way of quitting passes here once, before the application ends.
    virtual void applicationShouldTerminate() = 0;
};

// The main program's application: it runs only when the component check passes, lets its
// delegate launch and end the program, records the end of the run, and tells whether
// launching has finished.
class DiaryApplication : public QApplication {
    Q_OBJECT
    Q_PROPERTY(bool started READ started WRITE setStarted NOTIFY startedChanged)
public:
    DiaryApplication(int& argc, char** argv);
    ~DiaryApplication() override;

    static DiaryApplication* shared();

    DiaryApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(DiaryApplicationDelegate* delegate) { m_delegate = delegate; }

    // Runs the component check, then the event loop; the exit status.
    int run();
    int run(KSComponentCheck& componentCheck);
    // Lets the delegate end the program, lets the component check record the end of the run,
    // then ends the event loop.
    void terminate(QObject* sender = nullptr);

    // Presents the error in an alert while the progress window keeps out of the way; true when
    // the error was recovered from.
    bool presentError(const foundation::Error& error);

    // Yes from the end of launching until termination begins.
    bool started() const { return m_started; }
    void setStarted(bool started);

Q_SIGNALS:
    void startedChanged(bool started);

private:
    KSComponentCheck* m_componentCheck = nullptr;
    DiaryApplicationDelegate* m_delegate = nullptr;
    bool m_delegateTerminated = false;
    bool m_started = false;
};
