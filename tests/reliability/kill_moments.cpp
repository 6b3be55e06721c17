#include "kill_moments.h"

#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace reliability {

namespace {

// Counts the files created in a directory and renamed into it.
struct DirectoryWatch {
    int fd = -1;
    int changes = 0;
    explicit DirectoryWatch(const std::filesystem::path& dir) {
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0 || inotify_add_watch(fd, dir.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify is not available");
    }
    ~DirectoryWatch() { close(fd); }
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Waits up to timeoutMs for news; returns the count so far.
    int Poll(int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return changes;
        alignas(inotify_event) std::array<char, 65536> buffer{};
        for (;;) {
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n <= 0) return changes;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                changes += (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }
};

// Lets a traced child run to its next system call's entry or exit; false once it has ended. Signals
// other than the tracing's own are passed on to it.
bool NextStop(pid_t pid, int signal = 0) {
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal))) != 0)
            throw std::runtime_error("ptrace could not resume the writer");
        const int status = WaitTraced(pid);
        if (WIFEXITED(status) || WIFSIGNALED(status)) return false;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) return true;
        signal = WSTOPSIG(status);
    }
}

// Starts the child traced and holds it at its exec.
pid_t StartTraced(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                  std::chrono::seconds deadline) {
    const pid_t pid = StartChild(argv, dir, true, deadline);
    if (!WIFSTOPPED(WaitTraced(pid)))
        throw std::runtime_error("the writer could not be traced (is ptrace refused here?)");
    if (ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
        throw std::runtime_error("ptrace refused its options");
    return pid;
}

} // namespace

Writing MeasureWriting(const std::vector<std::string>& argv, const std::filesystem::path& dir, bool traced,
                       std::chrono::seconds deadline) {
    DirectoryWatch watch(dir);
    Writing writing;
    if (!traced) {
        const pid_t pid = StartChild(argv, dir, false, deadline);
        while (ChildRunning(pid)) watch.Poll(1);
        WaitChild(pid);
        writing.changes = watch.Poll(0);
        return writing;
    }
    const pid_t pid = StartTraced(argv, dir, deadline);
    // The child is held at each stop, so every change it has made so far is already in the watch.
    while (NextStop(pid)) {
        ++writing.stops;
        const int before = watch.changes;
        if (watch.Poll(0) == before) continue;
        writing.lastChange = writing.stops;
        if (before == 0) writing.firstChange = writing.stops;
    }
    WaitChild(pid);
    writing.changes = watch.Poll(0);
    return writing;
}

bool RunAndKill(const std::vector<std::string>& argv, const std::filesystem::path& dir, int changes) {
    DirectoryWatch watch(dir);
    const pid_t pid = StartChild(argv, dir);
    while (watch.Poll(1) < changes && ChildRunning(pid)) {
    }
    const bool running = ChildRunning(pid);
    kill(pid, SIGKILL);
    WaitChild(pid);
    return running;
}

bool RunAndKillAtStop(const std::vector<std::string>& argv, const std::filesystem::path& dir, int stop,
                      std::chrono::seconds deadline) {
    const pid_t pid = StartTraced(argv, dir, deadline);
    int reached = 0;
    while (reached < stop && NextStop(pid)) ++reached;
    kill(pid, SIGKILL);
    WaitChild(pid);
    return reached == stop;
}

std::vector<std::string> HiddenFiles(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') names.push_back(name);
    }
    return names;
}

} // namespace reliability
