#pragma once
// A writer killed with SIGKILL at many moments: each run starts afresh from the same earlier files, is
// killed at the next moment of a spread over its writing, and what it leaves is judged. Moments are
// counted in the writer's own progress, the changes it makes to its directory (files created there
// and renamed into it), so that they spread over the writing however fast the machine runs today.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

using Clock = std::chrono::steady_clock;

struct Writing {
    int changes = 0;               // files created in the directory and renamed into it
    Clock::duration firstToLast{}; // from the first change to the last
};

// A complete run, watched.
Writing MeasureWriting(const std::vector<std::string>& argv, const std::filesystem::path& dir);

// Starts the child, waits until it has made that many changes to dir, lets delay pass and kills it
// with SIGKILL. Returns true when the child was still running at the kill.
bool RunAndKill(const std::vector<std::string>& argv, const std::filesystem::path& dir, int changes,
                Clock::duration delay);

// The names in dir that start with '.', a killed writer's leftovers.
std::vector<std::string> HiddenFiles(const std::filesystem::path& dir);

} // namespace reliability
