#pragma once
// The end of a program: DOS's "terminate with return code". Everything above the machine ends through
// here, never through the host.

// Does the at-exit work once (open writes are abandoned, so no partial file stays behind), then hands
// over to the host, which ends the process with the code.
[[noreturn]] void DosTerminate(int code);
