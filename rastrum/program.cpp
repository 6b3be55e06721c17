#include "rastrum/program.h"

#include "platform/host.h"

// Placeholder until start-up lands.
[[noreturn]] void rastrum::Program() { HostExit(0); }
