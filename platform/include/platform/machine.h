#pragma once
// The machine as the hosts see it: one power-on before the program starts, and the at-exit work that
// every end of the program does once. For the hosts only; programs end through platform/runtime.h.
#include "platform/mouse.h"

// How the machine is built: which mouse driver answers interrupt 33h, and whether it has a VGA.
struct MachineOptions {
    MouseDriverKind mouseDriver = MouseDriverKind::Installed;
    bool vga = true;
};

// Every device in its power-on state: time 0, silence, the random sequence from its start, video
// refresh on, text mode, an empty key buffer with the Ctrl-Break check on, the mouse driver as asked.
void MachinePowerOn(const MachineOptions& options);

// Files still being written are abandoned, so no partial file stays behind. Done once per power-on,
// however many ends ask for it: the program's own exit, a host's stop, a host's fault.
void MachineAtExit();
