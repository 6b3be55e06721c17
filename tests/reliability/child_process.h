#pragma once
// Real child processes for the reliability tests: started in a directory, measured when they end, or
// killed with a real signal at a chosen moment.
#include "test_support.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

// Starts argv[0] in cwd with no standard input; its output streams go to /dev/null.
// Traced, it stops at its exec for its parent to go on with ptrace. Every wait on it below fails once
// it has run for longer than the deadline: it is killed and the wait throws, naming it.
pid_t StartChild(const std::vector<std::string>& argv, const std::filesystem::path& cwd, bool traced = false,
                 std::chrono::seconds deadline = testing_support::ChildDeadline);

struct ChildEnd {
    int exitCode = -1; // 128 + signal number when a signal ended it
    long maxRssKb = 0; // the child's peak resident memory
};
ChildEnd WaitChild(pid_t pid);

// Whether the child still runs, without reaping it: its process id stays ours to signal.
bool ChildRunning(pid_t pid);

// Waits for a traced child's next stop or its end, as waitpid does, within its deadline.
int WaitTraced(pid_t pid);

// Runs to the end and measures.
ChildEnd RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& cwd);

} // namespace reliability
