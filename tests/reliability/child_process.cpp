/*
 * Forks a program into a directory and reports its exit code and peak memory once it ends. The pid
 * from StartChild must be reaped by WaitChild, once. ChildRunning only peeks, so it belongs before
 * that.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace reliability {

pid_t StartChild(const std::vector<std::string>& argv, const std::filesystem::path& cwd, bool traced) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // _exit leaves the parent's stdio buffers, copied by fork, unflushed; 126, 125 and 127
        // tell which step failed.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (null > 2) close(null);
        }
        if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(125);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

ChildEnd WaitChild(pid_t pid) {
    int status = 0;
    rusage usage{};
    ChildEnd end;
    if (wait4(pid, &status, 0, &usage) != pid) return end;
    end.maxRssKb = usage.ru_maxrss;
    // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.exitCode = 128 + WTERMSIG(status);
    return end;
}

bool ChildRunning(pid_t pid) {
    siginfo_t info{};
    // WNOWAIT leaves an ended child to be reaped later; with WNOHANG, si_pid stays 0 while it has
    // not ended.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

ChildEnd RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& cwd) {
    return WaitChild(StartChild(argv, cwd));
}

} // namespace reliability
