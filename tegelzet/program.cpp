#include "tegelzet/program.h"

#include "platform/host.h"

// Placeholder until start-up lands.
[[noreturn]] void tegelzet::Program() { HostExit(0); }
