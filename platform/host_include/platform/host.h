#pragma once
// The one seam to the outside world: what a host provides to the machine. One of the hosts in hosts/
// is chosen at link time: the window (a real SDL2 window), replay (a virtual clock and a scripted user)
// or web (a browser page). Reachable only from platform's sources and from hosts/.
#include <cstdint>
#include <string_view>

// The clock reports every emulated microsecond that passes (a wait, a poll, the cost of drawing). The
// replay host runs the script up to that time; the window host sleeps while it is ahead of real time,
// handles events and shows a frame when one is due. Returns the host's idea of the current time in
// microseconds, which the clock adopts (the window host lets real time run ahead of emulated time).
std::int64_t HostAdvance(std::int64_t nowUs, bool idlePoll);
void HostTone(unsigned hz); // 0 for silence
// Ends the process with the code, after the machine's at-exit work (MachineAtExit). The machine reaches
// it through DosTerminate; nothing above platform/ calls the host.
[[noreturn]] void HostExit(int code);
// The program left graphics mode (the text screen is back).
void HostTextMode();
