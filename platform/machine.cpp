// Power-on and the at-exit work: the one place that knows every device of the machine.
#include "platform/machine.h"

#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "platform/video_refresh.h"

namespace {

bool atExitDone = false;

} // namespace

void MachinePowerOn(const MachineOptions& options) {
    MouseDriverInstall(options.mouseDriver);
    GraphPowerOn(options.vga);
    KeyboardPowerOn();
    TimerPowerOn();
    SpeakerPowerOn();
    RandomReset();
    SetVideoRefresh(true);
    atExitDone = false;
}

void MachineAtExit() {
    if (atExitDone) return;
    atExitDone = true;
    DosShutdown();
}
