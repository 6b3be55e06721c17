#include "kill_moments.h"

#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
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

} // namespace

Writing MeasureWriting(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
    DirectoryWatch watch(dir);
    const pid_t pid = StartChild(argv, dir);
    Writing writing;
    Clock::time_point first{}, last{};
    for (bool running = true; running;) {
        running = ChildRunning(pid);
        const int before = watch.changes;
        if (watch.Poll(1) == before) continue;
        last = Clock::now();
        if (before == 0) first = last;
    }
    WaitChild(pid);
    writing.changes = watch.changes;
    writing.firstToLast = last - first;
    return writing;
}

bool RunAndKill(const std::vector<std::string>& argv, const std::filesystem::path& dir, int changes,
                Clock::duration delay) {
    DirectoryWatch watch(dir);
    const pid_t pid = StartChild(argv, dir);
    while (watch.Poll(1) < changes && ChildRunning(pid)) {
    }
    // A busy wait: the moments of a short write lie closer together than a sleep can aim.
    const Clock::time_point at = Clock::now() + delay;
    while (Clock::now() < at) {
    }
    const bool running = ChildRunning(pid);
    kill(pid, SIGKILL);
    WaitChild(pid);
    return running;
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
