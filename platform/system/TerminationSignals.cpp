#include "TerminationSignals.h"

#include "platform/foundation/PlatformLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace sys {
namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT};

int pipeEnds[2] = {-1, -1};
std::atomic<bool> installed{false};

// After the handler object went the program is on its way out: a signal then (another copy
// ending this one as it ends itself) must not end it by the default action, with a status that
// says it was killed. Unlike an ignored signal, a caught one is reset for the programs it starts.
extern "C" void onLateTerminationSignal(int)
{
}

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

void setBlocked(bool blocked)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : handledSignals)
        sigaddset(&set, signalNumber);
    ::pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    if (installed.exchange(true)) {
        qCWarning(foundation::lcPlatform, "termination signals are already handled in this process");
        return;
    }
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(foundation::lcPlatform, "unable to create the signal pipe: %s", strerror(errno));
        installed = false;
        return;
    }
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    setHandler(onTerminationSignal);
    // What came while the preparations held the signals back arrives now, at the handler.
    setBlocked(false);
    m_active = true;
}

void TerminationSignals::prepareProcess()
{
    ::signal(SIGPIPE, SIG_IGN);
    setBlocked(true);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_active)
        return;
    setHandler(onLateTerminationSignal);
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
    installed = false;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1) {
        const int signalNumber = byte;
        Q_EMIT received(signalNumber);
        if (m_handler)
            m_handler(signalNumber);
        else
            QCoreApplication::quit();
    }
}

} // namespace sys
