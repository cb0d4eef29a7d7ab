#pragma once

#include <QApplication>

class KSComponentCheck;

// The main program's application: it runs only when the component check passes, records the
// end of the run, and tells whether launching has finished.
class DiaryApplication : public QApplication {
    Q_OBJECT
    Q_PROPERTY(bool started READ started WRITE setStarted NOTIFY startedChanged)
public:
    DiaryApplication(int& argc, char** argv);
    ~DiaryApplication() override;

    static DiaryApplication* shared();

    // Runs the component check, then the event loop; the exit status.
    int run();
    int run(KSComponentCheck& componentCheck);
    // Lets the component check record the end of the run, then ends the event loop.
    void terminate(QObject* sender = nullptr);

    // Yes from the end of launching until termination begins.
    bool started() const { return m_started; }
    void setStarted(bool started);

Q_SIGNALS:
    void startedChanged(bool started);

private:
    KSComponentCheck* m_componentCheck = nullptr;
    bool m_started = false;
};
