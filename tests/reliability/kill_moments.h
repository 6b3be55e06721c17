#pragma once
// A writer killed with SIGKILL at many moments: each run starts afresh from the same earlier files, is
// killed at the next moment of a spread over its writing, and what it leaves is judged. Moments are
// counted in the writer's own progress, never in time, so that a loaded machine moves no kill: either
// the changes it makes to its directory (files created there and renamed into it), or, for a writer of
// one file, the system calls it makes, each one held until the watcher has looked.
#include "test_support.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

// A writer of many files: starts the child, waits until it has made that many changes to dir and kills
// it with SIGKILL. Returns true when the child was still running at the kill.
bool RunAndKill(const std::vector<std::string>& argv, const std::filesystem::path& dir, int changes);

// A writer of one file, run under ptrace and stopped at every system call's entry and exit.
struct Writing {
    int changes = 0;     // files created in the directory and renamed into it
    int firstChange = 0; // the stop at which the directory first changed
    int lastChange = 0;  // the stop of its last change
    int stops = 0;       // every stop of the whole run
};

// A complete run, watched; untraced, it counts only the changes.
// Past the deadline the child is killed and the call throws, naming it.
Writing MeasureWriting(const std::vector<std::string>& argv, const std::filesystem::path& dir, bool traced,
                       std::chrono::seconds deadline = testing_support::ChildDeadline);

// Runs the child traced and kills it with SIGKILL at that stop. Returns true when it came to that stop,
// that is, was still running at the kill.
bool RunAndKillAtStop(const std::vector<std::string>& argv, const std::filesystem::path& dir, int stop,
                      std::chrono::seconds deadline = testing_support::ChildDeadline);

// The names in dir that start with '.', a killed writer's leftovers.
std::vector<std::string> HiddenFiles(const std::filesystem::path& dir);

} // namespace reliability
