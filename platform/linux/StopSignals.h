#pragma once

#include <sys/types.h>

namespace platform {

// While it lives, SIGTERM and SIGINT sent to Fragdeck are passed on to the program it waits for,
// as Steam and desktop sessions expect of a launcher that waits in the foreground; the handlers
// there before come back with its end. One at a time.
class StopSignalsPassedOn {
  public:
    StopSignalsPassedOn();
    ~StopSignalsPassedOn();
    StopSignalsPassedOn(const StopSignalsPassedOn&) = delete;
    StopSignalsPassedOn& operator=(const StopSignalsPassedOn&) = delete;

    // Passes later signals to child, and at once one received before it was started.
    void PassTo(pid_t child);

    // Once child has ended: when a signal stopped the wait, ends Fragdeck by that signal, as a
    // shell expects of a program stopped by one; otherwise returns.
    void EndIfStopped();
};

} // namespace platform
