#pragma once
// The temporaries a whole-or-nothing write puts beside its target, alike on every system: where they
// go, their names, and the sweep of what killed writers left (safe_write_posix.cpp and
// safe_write_windows.cpp write them, each in its system's way).
#include <string>

// The directory of path's file, as it was named: "." for a bare name.
std::string DirectoryOf(const std::string& path);

// Once in a run for each directory written into: what killed writers left there goes.
void SweepDirectoryOf(const std::string& target);

// A fresh hidden name beside target for this process's next temporary; safe from several threads.
std::string TemporaryName(const std::string& target);
