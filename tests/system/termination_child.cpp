// A program that takes termination signals in one of several ways, for the suite to signal. It
// says "ready" once it is prepared; the modes that wait read their input until it closes.
#include "platform/system/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void sayReady()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

// Until the test closes the input.
int waitForEndOfInput()
{
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "default") == 0) {
        sayReady();
        return waitForEndOfInput();
    }
    if (std::strcmp(mode, "stubborn") == 0) {
        std::signal(SIGTERM, SIG_IGN);
        sayReady();
        return waitForEndOfInput();
    }
    sys::TerminationSignals::prepareProcess();
    QCoreApplication application(argc, argv);
    if (std::strcmp(mode, "after-handler") == 0) {
        // As a program's main function does at its end.
        { sys::TerminationSignals signals; }
        sayReady();
        return waitForEndOfInput();
    }
    // "busy": the event loop turns in short turns of work until the signal ends the run.
    sys::TerminationSignals signals([](int) { QCoreApplication::exit(0); });
    QTimer work;
    QObject::connect(&work, &QTimer::timeout, [] {
        QElapsedTimer turn;
        turn.start();
        while (turn.elapsed() < 5) {
        }
    });
    work.start(0);
    QTimer::singleShot(0, [] { sayReady(); });
    return application.exec();
}
