#include "child_process.h"

#include "test_support.h"
#include "test_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace reliability {

namespace {

// The children started and not yet reaped, with when and what: none may outlive its deadline, nor the
// test program (a failed assertion leaves its test before the wait).
struct Started {
    pid_t pid;
    std::chrono::steady_clock::time_point at;
    std::chrono::seconds deadline;
    std::string what;
};
std::vector<Started> started;

void KillLeftovers() {
    for (const Started& s : started) kill(s.pid, SIGKILL);
}

void Forget(pid_t pid) {
    std::erase_if(started, [pid](const Started& s) { return s.pid == pid; });
}

// Ends a child that has run longer than any test waits, and fails the test with what it waited for.
void FailIfOverdue(pid_t pid) {
    for (const Started& s : started) {
        if (s.pid != pid || std::chrono::steady_clock::now() - s.at < s.deadline) continue;
        const std::string what = s.what;
        const auto deadline = s.deadline;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        Forget(pid);
        throw std::runtime_error("waited " + std::to_string(deadline.count()) + " s for `" + what +
                                 "` to end; killed it");
    }
}

} // namespace

pid_t StartChild(const std::vector<std::string>& argv, const std::filesystem::path& cwd, bool traced,
                 std::chrono::seconds deadline) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (null > 2) close(null);
        }
        if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(125);
        testing_support::ExecOrExit(argv);
    }
    static const bool killAtExit = std::atexit(KillLeftovers) == 0;
    (void)killAtExit;
    std::string what;
    for (const auto& a : argv) what += (what.empty() ? "" : " ") + a;
    started.push_back({pid, std::chrono::steady_clock::now(), deadline, what});
    return pid;
}

ChildEnd WaitChild(pid_t pid) {
    while (ChildRunning(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Forget(pid);
    int status = 0;
    rusage usage{};
    ChildEnd end;
    if (wait4(pid, &status, 0, &usage) != pid) return end;
    end.maxRssKb = usage.ru_maxrss;
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.exitCode = 128 + WTERMSIG(status);
    return end;
}

bool ChildRunning(pid_t pid) {
    FailIfOverdue(pid);
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int WaitTraced(pid_t pid) {
    // A stop comes within microseconds of the last: look again at once for a while, then more calmly.
    for (int look = 0;; ++look) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) return status;
        if (got < 0) throw std::runtime_error("the traced child was lost");
        FailIfOverdue(pid);
        if (look < 1000)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ChildEnd RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& cwd) {
    return WaitChild(StartChild(argv, cwd));
}

} // namespace reliability
