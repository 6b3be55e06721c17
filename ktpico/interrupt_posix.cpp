/*
 * The handler only stores the signal, which InterruptSignal hands out; DieOfInterrupt restores the
 * default action before raising it again, or the handler would just catch it once more.
 */
#include "interrupt.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t caught = 0;
extern "C" void Catch(int signal) {
    caught = signal;
}
} // namespace

void WatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = Catch;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int InterruptSignal() {
    return caught;
}

void DieOfInterrupt() {
    const int signal = caught;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    // Reached only when raise returns; SIGINT, 2, gives 130.
    std::_Exit(128 + signal);
}
