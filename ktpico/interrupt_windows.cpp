// Interrupts of a batch on Windows: Ctrl+C, Ctrl+Break and a closed console window reach a handler of
// their own thread, which marks them; the batch removes its temporaries and ends as an interrupted
// program does.
#include "interrupt.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>

namespace {
volatile LONG caught = 0;

BOOL WINAPI Catch(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    InterlockedExchange(&caught, event == CTRL_C_EVENT ? SIGINT : SIGTERM);
    // A closed console ends the process once this returns: give the batch a moment to clean up.
    if (event == CTRL_CLOSE_EVENT) Sleep(2000);
    return TRUE;
}
} // namespace

void WatchInterrupts() {
    SetConsoleCtrlHandler(Catch, TRUE);
}

int InterruptSignal() {
    return static_cast<int>(caught);
}

void DieOfInterrupt() {
    std::_Exit(128 + static_cast<int>(caught));
}
