// Power-on: the one place that knows every device of the machine.
#include "platform/machine.h"

#include "platform/at_exit.h"
#include "platform/host/graph.h"
#include "platform/host/keyboard.h"
#include "platform/host/mouse.h"
#include "platform/host/random.h"
#include "platform/host/speaker.h"
#include "platform/host/timer.h"
#include "platform/video_refresh.h"

// Resets state that outlives a single run in the process, so a later run inherits no buffered
// keys, elapsed time or place in the random sequence.
void MachinePowerOn(const MachineOptions& options) {
    MouseDriverInstall(options.mouseDriver);
    GraphPowerOn(options.vga);
    KeyboardPowerOn();
    TimerPowerOn();
    SpeakerPowerOn();
    RandomReset();
    // A run that ended with refresh off would otherwise leave the next one black.
    SetVideoRefresh(true);
    AtExitPowerOn();
}
