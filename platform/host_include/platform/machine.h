#pragma once
// The machine as the hosts see it: one power-on before the program starts, and the at-exit work that
// every end of the program does once. For the hosts only; programs end through platform/runtime.h.
#include "platform/at_exit.h"
#include "platform/host/mouse.h"

// How the machine is built: which mouse driver answers interrupt 33h, and whether it has a VGA.
struct MachineOptions {
    MouseDriverKind mouseDriver = MouseDriverKind::Installed;
    bool vga = true;
};

// Every device in its power-on state: time 0, silence, the random sequence from its start, video
// refresh on, text mode, an empty key buffer with the Ctrl-Break check on, the mouse driver as asked.
void MachinePowerOn(const MachineOptions& options);
