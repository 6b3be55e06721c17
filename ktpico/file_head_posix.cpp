// Reading the files named on the command line, on POSIX: a pipe is read as a stream, anything else
// that is not a regular file is refused before it is opened.
#include "picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

FileIdentity IdentityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string Unreadable(int err) {
    return std::string("unreadable: ") + std::strerror(err);
}

// Reads fd to its end or to limit bytes. expected is the length the file had when opened (0 when
// unknown): reading stops there, which saves a read per file in a batch.
std::string ReadAll(int fd, std::size_t limit, std::size_t expected, std::vector<std::uint8_t>& bytes) {
    bytes.resize(std::min(limit, expected > 0 ? expected : std::size_t{4096}));
    std::size_t got = 0;
    while (got < limit) {
        if (got == bytes.size()) {
            if (got == expected) break;
            bytes.resize(std::min(limit, bytes.size() * 2));
        }
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Unreadable(errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return {};
}

// A stream is read one byte past the limit, to tell one that fits from one that does not.
void ReadStream(int fd, std::size_t limit, FileHead& head) {
    head.error = ReadAll(fd, limit + 1, 0, head.bytes);
    head.fileSize = head.bytes.size();
    head.lengthUnknown = head.bytes.size() > limit;
    if (head.lengthUnknown) head.bytes.resize(limit);
}

} // namespace

FileHead ReadFileHead(const std::string& path, std::size_t limit) {
    FileHead head;
    if (path == "-") {
        ReadStream(STDIN_FILENO, limit, head);
        return head;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        head.error = (errno == ENOENT || errno == ENOTDIR) ? "not found" : Unreadable(errno);
        return head;
    }
    // A pipe named as a file, as the shell's <(...) gives, is read as standard input is. Its open waits
    // for a writer, as reading any pipe does.
    if (S_ISFIFO(st.st_mode)) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            head.error = Unreadable(errno);
            return head;
        }
        head.identity = IdentityOf(st);
        ReadStream(fd, limit, head);
        close(fd);
        return head;
    }
    if (!S_ISREG(st.st_mode)) {
        head.error = S_ISDIR(st.st_mode) ? "not a regular file (a directory)" : "not a regular file";
        return head;
    }
    // O_NONBLOCK so that a name swapped for a pipe after the check cannot hang the open.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        head.error = errno == ENOENT ? "not found" : Unreadable(errno);
        return head;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        head.error = "not a regular file";
        close(fd);
        return head;
    }
    head.fileSize = static_cast<std::uint64_t>(st.st_size);
    head.identity = IdentityOf(st);
    head.error = ReadAll(fd, limit, static_cast<std::size_t>(std::min<std::uint64_t>(head.fileSize, limit)),
                         head.bytes);
    close(fd);
    if (head.fileSize < head.bytes.size()) head.fileSize = head.bytes.size();
    return head;
}
