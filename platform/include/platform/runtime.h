#pragma once
// The end of a program: DOS's "terminate with return code", and the run-time error report of the
// language the programs were written in. Everything above the machine ends through here, never
// through the host.
#include <string_view>

// Does the at-exit work (see MachineAtExit), then hands over to the host, which ends the process with
// the code.
[[noreturn]] void DosTerminate(int code);

// The run-time error report: "Runtime error N" on stderr, one line with the host's reason and the
// path, exit code N. Any file still being written is abandoned first.
[[noreturn]] void RunError(int code, std::string_view reason = {}, std::string_view path = {});
