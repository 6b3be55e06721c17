#pragma once
// The work every end of the program does once: the program's own exit, a host's stop, a host's fault.
// Its own unit, so that the ends (runtime, the hosts) need not know the machine's power-on.

// Files still being written are abandoned, so no partial file stays behind. Done once per power-on,
// however many ends ask for it.
void MachineAtExit();
// Armed again at the machine's power-on.
void AtExitPowerOn();
