// The at-exit work, once per power-on.
#include "platform/at_exit.h"

#include "platform/dos.h"

namespace {

bool atExitDone = false;

} // namespace

void MachineAtExit() {
    if (atExitDone) return;
    atExitDone = true;
    DosShutdown();
}

void AtExitPowerOn() {
    atExitDone = false;
}
