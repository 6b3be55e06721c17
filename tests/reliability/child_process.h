#pragma once
// Real child processes for the reliability tests: started in a directory, measured when they end, or
// killed with a real signal at a chosen moment.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

// Starts argv[0] in cwd with no standard input; its output streams go to /dev/null.
// Traced, it stops at its exec for its parent to go on with ptrace.
pid_t StartChild(const std::vector<std::string>& argv, const std::filesystem::path& cwd, bool traced = false);

struct ChildEnd {
    int exitCode = -1; // 128 + signal number when a signal ended it
    long maxRssKb = 0; // the child's peak resident memory
};
ChildEnd WaitChild(pid_t pid);

// Whether the child still runs, without reaping it: its process id stays ours to signal.
bool ChildRunning(pid_t pid);

// Runs to the end and measures.
ChildEnd RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& cwd);

} // namespace reliability
