#include "platform/linux/StopSignals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array PassedSignals{SIGTERM, SIGINT};

// What the handler sees: only what a signal handler may touch.
volatile std::sig_atomic_t receivedSignal = 0;
std::atomic<pid_t> waitedChild{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

std::array<struct sigaction, PassedSignals.size()> previous{};

void PassOn(int signal) {
    const int savedErrno = errno; // the waiting code reads errno after an interrupted call
    receivedSignal = signal;
    if (const pid_t child = waitedChild.load(); child > 0)
        ::kill(child, signal);
    errno = savedErrno;
}

} // namespace

StopSignalsPassedOn::StopSignalsPassedOn() {
    receivedSignal = 0;
    waitedChild = 0;
    struct sigaction action {};
    action.sa_handler = PassOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < PassedSignals.size(); ++i)
        ::sigaction(PassedSignals[i], &action, &previous[i]);
}

StopSignalsPassedOn::~StopSignalsPassedOn() {
    waitedChild = 0;
    for (size_t i = 0; i < PassedSignals.size(); ++i)
        ::sigaction(PassedSignals[i], &previous[i], nullptr);
}

void StopSignalsPassedOn::PassTo(pid_t child) {
    waitedChild = child;
    // A signal received between the handlers and the start is passed now (perhaps twice, which
    // is harmless for a stop).
    if (const int signal = receivedSignal; signal != 0)
        ::kill(child, signal);
}

void StopSignalsPassedOn::EndIfStopped() {
    const int signal = receivedSignal;
    if (signal == 0)
        return;
    waitedChild = 0;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // not reached: the signal's default is to end
}

} // namespace platform
