#pragma once
// The standard streams as bytes: on Windows the C library would put "\r" before every "\n" a host
// writes (replay's event lines, the run-time error report); each host's main calls this first. One
// file per system (host_streams_posix.cpp, host_streams_windows.cpp).
void StandardStreamsAsBytes();
