#pragma once

#include "platform/foundation/ApplicationRun.h"

#include <QApplication>

class KSComponentCheck;

namespace foundation {
class Error;
}

// What the application tells its delegate: that launching has finished (the event loop runs),
// and that it ends. Termination is never cancelled.
class DiaryApplicationDelegate {
public:
    virtual ~DiaryApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() = 0;
    // Every way of quitting passes here once, after the event loop has returned, so that no
    // call-back of what it disposes is running.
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

    // Runs the component check, then the event loop, then the delegate's ending; the exit status.
    int run();
    int run(KSComponentCheck& componentCheck);
    // Asks for the end of the run and returns at once: every event loop is left, modal ones
    // included, and the delegate ends the program once the outermost loop has returned; the
    // component check records the end of the run. The first status asked for is the exit status.
    void terminate(int status = 0);
    bool isTerminating() const { return m_run.isTerminating(); }

    // Presents the error in an alert while the progress window keeps out of the way; true when
    // the error was recovered from.
    bool presentError(const foundation::Error& error);
    // Presents the error through the running application, or as an alert of its own when
    // there is none (a program without the shell's application, a test).
    static bool presentErrorOfView(const foundation::Error& error);

    // Yes from the end of launching until termination begins.
    bool started() const { return m_started; }
    void setStarted(bool started);

Q_SIGNALS:
    void startedChanged(bool started);

private:
    void end();

    KSComponentCheck* m_componentCheck = nullptr;
    DiaryApplicationDelegate* m_delegate = nullptr;
    foundation::ApplicationRun m_run;
    bool m_started = false;
};
