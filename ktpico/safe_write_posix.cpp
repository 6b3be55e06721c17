#include "safe_write.h"

#include "temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>

namespace {

std::string Reason(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

int CreateTemporary(const std::string& target, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryName(target);
        // Mode 0666 under the umask, as a file created in place would get.
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void Fail(PendingWrite& w, std::string reason) {
    if (!w.temp.empty()) unlink(w.temp.c_str());
    w.temp.clear();
    w.error = std::move(reason);
}

// The named way: a hidden temporary, closed (on the disk first with syncNow), then renamed over
// the target.
WriteResult WriteThroughTemporary(const std::string& target, std::span<const std::uint8_t> bytes,
                                  bool syncNow = false) {
    PendingWrite w = BeginWrite(target, bytes, syncNow);
    if (w.error.empty()) CommitWrites(std::span(&w, 1), false);
    return {w.error, false};
}

// The directory of this process's open files, for naming an unnamed file by its descriptor;
// -1 without /proc. Opened once: a path walk per file costs.
int OpenFilesDirectory() {
    static const int fd = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// Gives the unnamed file fd the name path. Current kernels do that by the descriptor itself; older
// ones only for a privileged process (ENOENT otherwise), so then its /proc link is used.
int LinkUnnamed(int fd, const std::string& path) {
    static std::atomic<bool> direct = true; // parallel writes share what was learnt
    if (direct) {
        if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT) return -1;
        direct = false;
    }
    const int procFd = OpenFilesDirectory();
    if (procFd < 0) {
        errno = ENOENT;
        return -1;
    }
    return linkat(procFd, std::to_string(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

// Gives the complete unnamed file a hidden name, closes it and renames it over the earlier file.
WriteResult ReplaceWithUnnamed(int fd, const std::string& target) {
    std::string temp;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = TemporaryName(target);
        err = LinkUnnamed(fd, temp) == 0 ? 0 : errno;
    }
    if (err != 0) {
        close(fd);
        return {Reason(("cannot create a file in " + DirectoryOf(target)).c_str(), err), false};
    }
    if (close(fd) != 0) err = errno;
    if (err == 0 && rename(temp.c_str(), target.c_str()) == 0) return {};
    const std::string reason =
        err != 0 ? Reason("cannot write", err) : Reason("cannot replace the file", errno);
    unlink(temp.c_str());
    return {reason, false};
}

} // namespace

bool IsFile(const std::string& path, FileIdentity id) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && st.st_dev == id.device && st.st_ino == id.inode;
}

WriteResult WriteWhole(const std::string& target, std::span<const std::uint8_t> bytes, FileIdentity keep,
                       bool durable) {
    SweepDirectoryOf(target);
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && st.st_dev == keep.device && st.st_ino == keep.inode) return {{}, true};
    if (durable) return WriteThroughTemporary(target, bytes, true);
    // Over an earlier file, a hidden temporary renamed after its close is the cheapest way.
    if (exists) return WriteThroughTemporary(target, bytes);
    // A new name: an unnamed file in the target's directory gets it only once complete, in one step
    // that costs little more than creating the file by name; a failure or a kill leaves nothing.
    const int fd = open(DirectoryOf(target).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd < 0) return WriteThroughTemporary(target, bytes); // no unnamed files here, or no directory
    if (!WriteAll(fd, bytes)) {
        const int err = errno;
        close(fd);
        return {Reason("cannot write", err), false};
    }
    if (LinkUnnamed(fd, target) != 0) {
        const int err = errno;
        if (err == EEXIST && IsFile(target, keep)) {
            close(fd);
            return {{}, true};
        }
        if (err == EEXIST) return ReplaceWithUnnamed(fd, target); // it appeared meanwhile
        close(fd);
        return WriteThroughTemporary(target, bytes); // no way to name it: the named way, or its error
    }
    if (close(fd) != 0) {
        const int err = errno;
        unlink(target.c_str()); // only this run's new file had the name
        return {Reason("cannot write", err), false};
    }
    return {};
}

PendingWrite BeginWrite(const std::string& target, std::span<const std::uint8_t> bytes, bool syncNow) {
    SweepDirectoryOf(target);
    PendingWrite w;
    w.target = target;
    int fd = CreateTemporary(target, w.temp);
    if (fd < 0) {
        const int err = errno;
        w.temp.clear();
        w.error = Reason(("cannot create a file in " + DirectoryOf(target)).c_str(), err);
        return w;
    }
    if (!WriteAll(fd, bytes) || (syncNow && fsync(fd) != 0)) {
        const int err = errno;
        close(fd);
        Fail(w, Reason("cannot write", err));
        return w;
    }
    if (close(fd) != 0) Fail(w, Reason("cannot write", errno));
    return w;
}

void CommitWrites(std::span<PendingWrite> writes, bool flushFirst) {
    if (flushFirst) {
        // One flush per file system for the whole batch: each file's data is on disk before its name
        // replaces an earlier file, without paying a separate flush for every small file.
        std::map<std::string, int> directories; // directory -> 0 or the error of its flush
        for (const auto& w : writes)
            if (w.error.empty()) directories.emplace(DirectoryOf(w.target), 0);
        std::map<dev_t, int> flushed; // one flush per file system
        for (auto& [dir, error] : directories) {
            int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st {};
            if (fd < 0 || fstat(fd, &st) != 0) {
                error = errno;
            } else {
                auto done = flushed.find(st.st_dev);
                if (done == flushed.end())
                    done = flushed.emplace(st.st_dev, syncfs(fd) == 0 ? 0 : errno).first;
                error = done->second;
            }
            if (fd >= 0) close(fd);
        }
        for (auto& w : writes) {
            if (!w.error.empty()) continue;
            const int error = directories[DirectoryOf(w.target)];
            if (error != 0) Fail(w, Reason("cannot write", error));
        }
    }
    for (auto& w : writes) {
        if (!w.error.empty()) continue;
        if (rename(w.temp.c_str(), w.target.c_str()) != 0) {
            Fail(w, Reason("cannot replace the file", errno));
            continue;
        }
        w.temp.clear();
    }
}

void AbandonWrites(std::span<PendingWrite> writes) {
    for (auto& w : writes)
        if (!w.temp.empty()) Fail(w, "abandoned");
}
