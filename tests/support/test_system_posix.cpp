// The tests' system side on POSIX: fork and exec, tmpfs, FIFOs, resource limits.
#include "test_support.h"
#include "test_system.h"

#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace testing_support {

// Mounting needs privileges, so a failure is recorded in mounted instead of thrown. A test must
// check it before relying on the 16 KB limit.
SmallDisk::SmallDisk(const fs::path& where) : path(where) {
    fs::create_directories(path);
    mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=16k") == 0;
}

SmallDisk::~SmallDisk() {
    // A lazy unmount succeeds even while some process still holds a file open there.
    if (mounted) umount2(path.c_str(), MNT_DETACH);
}

namespace {

// Whether the child has ended, without reaping it: until it is reaped its process id, and so its
// process group, stays ours to signal.
bool Ended(pid_t pid) {
    // With WNOHANG, waitid also returns 0 when the child is still running. Only si_pid, zeroed
    // beforehand, tells the two apart.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const fs::path& cwd,
                         std::chrono::seconds deadline) {
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Its own process group, so that whatever it starts (a shell's writer into a pipe) ends with it.
        setpgid(0, 0);
        // _exit skips the exit handlers and stdio buffers copied from the parent. Status 126 marks
        // a failed chdir, 127 a failed exec.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        FILE* devnull = std::fopen("/dev/null", "r");
        if (devnull) dup2(fileno(devnull), 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        ExecOrExit(argv);
    }
    // Both sides set the group because either may run first, and kill(-pid) below needs it to
    // exist.
    setpgid(pid, pid);
    // While the parent holds a write end, read would never report the end of the stream.
    close(outPipe[1]);
    close(errPipe[1]);
    ProcessResult result;
    // Both pipes are watched together, so a child that fills one is not blocked while the other is
    // read. poll skips negative descriptors, so -1 retires a finished stream.
    std::array<pollfd, 2> fds{pollfd{outPipe[0], POLLIN, 0}, pollfd{errPipe[0], POLLIN, 0}};
    std::array<std::string*, 2> texts{&result.out, &result.err};
    const auto until = std::chrono::steady_clock::now() + deadline;
    bool overdue = false;
    bool strayEnded = false;
    std::array<char, 65536> chunk{};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (std::chrono::steady_clock::now() >= until) {
            overdue = true;
            break;
        }
        // Once the child has ended, what it left running (a writer into a pipe nobody opens) goes too:
        // it would keep the output streams open, and it must not outlive the test.
        if (!strayEnded && Ended(pid)) {
            kill(-pid, SIGKILL);
            strayEnded = true;
        }
        // The 100 ms timeout brings a silent child back to the deadline and stray checks above.
        if (poll(fds.data(), fds.size(), 100) < 0) continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, chunk.data(), chunk.size());
            if (n > 0) {
                texts[i]->append(chunk.data(), static_cast<std::size_t>(n));
                continue;
            }
            close(fds[i].fd);
            fds[i].fd = -1;
        }
    }
    // A child may close both streams and run on, so its end is awaited separately under the same
    // deadline.
    while (!overdue && !Ended(pid)) {
        if (std::chrono::steady_clock::now() >= until)
            overdue = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Whatever it left running goes now (or the child itself, overdue), before it is reaped.
    kill(-pid, SIGKILL);
    for (const auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    // A child that had already ended keeps its own status: the SIGKILL above cannot change it.
    int status = 0;
    waitpid(pid, &status, 0);
    // Thrown only after the group is killed, the pipes closed and the child reaped, so nothing is
    // left behind.
    if (overdue) throw std::runtime_error(OverdueReport(argv, deadline, result.out, result.err));
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    return result;
}

namespace {
// Filled by LimitFileSize, which must therefore run before LiftFileSizeLimit: restoring the
// initial zeros would set a limit of 0.
rlimit savedFileSize{};

// Only the pointer is kept, so the text must stay alive until the alarm fires or is lifted.
const char* awaitedThing = "";

// Runs as a signal handler, hence bare write and _exit instead of stdio, which is not
// async-signal-safe.
void Overdue(int) {
    const char prefix[] = "deadline: waited too long for ";
    [[maybe_unused]] ssize_t n = write(2, prefix, sizeof prefix - 1);
    n = write(2, awaitedThing, std::strlen(awaitedThing));
    n = write(2, "\n", 1);
    _exit(124);
}
} // namespace

void EndAfter(unsigned seconds, const char* awaited) {
    awaitedThing = awaited;
    std::signal(SIGALRM, Overdue);
    alarm(seconds);
}

std::string DosFormOf(const fs::path& hostPath) {
    std::string text = "C:";
    for (const char c : hostPath.string()) text += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    return text;
}

bool DeviceNamesReserved() {
    return false;
}

bool SpecialFilesExist() {
    return true;
}

bool ResourceLimitsExist() {
    return true;
}

bool MakeFifo(const fs::path& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}

void SetEnvironment(const char* name, const char* value) {
    setenv(name, value, 1);
}

bool PermissionsStopReads() {
    return geteuid() != 0;
}

std::optional<unsigned> NewFileMode() {
    // The mask can only be read by replacing it, so it is 0 for a moment, for other threads too.
    // With 022 the result is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    // A file that cannot be examined gives 0, the same as one with no permissions.
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

bool LimitFileSize(std::uint64_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &savedFileSize);
    // Only the soft limit changes. The hard one stays, so that LiftFileSizeLimit can raise it
    // again without privileges.
    rlimit limit = savedFileSize;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void LiftFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &savedFileSize);
}

bool LimitOpenFiles(unsigned count) {
    // The hard limit drops too, so an unprivileged process cannot undo this.
    const rlimit limit{count, count};
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

long PeakMemoryKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ExecOrExit(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow argv's strings, which live until execv replaces the process. execv does
    // no PATH search.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

int RunAndStop(const std::vector<std::string>& argv, std::chrono::milliseconds after) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) ExecOrExit(argv);
    std::this_thread::sleep_for(after);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by the SIGTERM (15) gives 143; one that finished or handled it gives its own
    // code.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace testing_support
