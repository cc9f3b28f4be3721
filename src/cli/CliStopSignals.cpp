// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliStopSignals.h"

#include "store/QueryStop.h"

#include <atomic>
#include <csignal>

namespace {
// Read inside the signal handler, so it is atomic; it holds the stop to cancel, or null when no
// CliStopSignals lives.
std::atomic<QueryStop *> watched{nullptr};
volatile std::sig_atomic_t caught = 0;

// Records which signal came and cancels the watched stop, if any.
void stopOnSignal(int signal)
{
    caught = signal;
    if (QueryStop *stop = watched.load())
        stop->cancel();
}

void handle(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The first signal is caught; the next one does what it always does.
    action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}
} // namespace

CliStopSignals::CliStopSignals(QueryStop &stop)
{
    caught = 0;
    watched.store(&stop);
    handle(SIGINT, stopOnSignal);
    handle(SIGTERM, stopOnSignal);
}

// The default actions return before the pointer is cleared, so no later signal reaches
// stopOnSignal.
CliStopSignals::~CliStopSignals()
{
    handle(SIGINT, SIG_DFL);
    handle(SIGTERM, SIG_DFL);
    watched.store(nullptr);
}

// Cleared only by the constructor, so after destruction it still tells which signal the last
// command saw.
int CliStopSignals::received()
{
    return caught;
}
