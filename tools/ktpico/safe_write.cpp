/*
 * Replaces files by filling a temporary beside each target and renaming it over the target, so the
 * old contents stay until the new ones are complete. BeginWrite fills the temporary, CommitWrites
 * renames a batch, and AbandonWrites removes temporaries that were not renamed. PendingWrite
 * carries the state between them: a non-empty error makes later steps skip the entry, and a
 * non-empty temp means a temporary is still to be renamed or removed. Pass alreadySynced as true
 * only when BeginWrite ran with syncNow for the whole batch.
 */
#include "ktpico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace {

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Reason(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

// Hidden names, so that the programs' directory scans never list a temporary.
int CreateTemporary(const std::string& target, std::string& temp) {
    // Never reset, so names differ within the process, and the pid keeps processes apart: a/b.ico
    // in process 42 first tries a/.b.ico.42-1.tmp.
    static unsigned counter = 0;
    static const std::string pid = std::to_string(getpid());
    const std::string dir = DirectoryOf(target);
    const auto slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir + "/." + name + "." + pid + "-" + std::to_string(++counter) + ".tmp";
        // Mode 0666 under the umask, as a file created in place would get.
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name already there, which moves on to the next number; other errors
        // return at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so each round goes on from done.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, and the caller builds its message from errno.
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

} // namespace

PendingWrite BeginWrite(const std::string& target, std::span<const std::uint8_t> bytes, bool syncNow) {
    PendingWrite w;
    w.target = target;
    int fd = CreateTemporary(target, w.temp);
    if (fd < 0) {
        const int err = errno;
        // temp still holds the last name tried, which may be another's file, so it is cleared here
        // without the unlink in Fail.
        w.temp.clear();
        w.error = Reason(("cannot create a file in " + DirectoryOf(target)).c_str(), err);
        return w;
    }
    if (!WriteAll(fd, bytes) || (syncNow && fsync(fd) != 0)) {
        // Saved first, because close may change errno.
        const int err = errno;
        close(fd);
        Fail(w, Reason("cannot write", err));
        return w;
    }
    // close can still report a failed write.
    if (close(fd) != 0) Fail(w, Reason("cannot write", errno));
    return w;
}

void CommitWrites(std::span<PendingWrite> writes, bool alreadySynced) {
    if (!alreadySynced) {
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
                // A second directory on the same file system reuses the first result, error
                // included.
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
        // The temporary now bears the target's name, so a later AbandonWrites passes this entry
        // over.
        w.temp.clear();
    }
}

void AbandonWrites(std::span<PendingWrite> writes) {
    for (auto& w : writes)
        if (!w.temp.empty()) Fail(w, "abandoned");
}
