#pragma once
// Interrupts of a batch: caught, so that its temporaries go before the process ends.

// From here on SIGINT, SIGTERM and SIGHUP only set a mark, so that a batch can remove its
// temporaries before the process ends.
void WatchInterrupts();
int InterruptSignal(); // the signal caught, 0 when none
// Ends the process by the caught signal, as it would have ended without the mark.
[[noreturn]] void DieOfInterrupt();
