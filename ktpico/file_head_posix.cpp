// Reading the files named on the command line, on POSIX: a pipe is read as a stream, anything else
// that is not a regular file is refused before it is opened.
#include "file_head.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

FileIdentity IdentityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string Unreadable(int err) {
    return std::string("unreadable: ") + std::strerror(err);
}

// One read of fd, made again when a signal cut it short.
ReadSome FromDescriptor(int fd) {
    return [fd](std::span<std::uint8_t> into) -> ReadPiece {
        for (;;) {
            const ssize_t n = read(fd, into.data(), into.size());
            if (n >= 0) return {static_cast<std::size_t>(n), {}};
            if (errno != EINTR) return {0, Unreadable(errno)};
        }
    };
}

} // namespace

FileHead ReadFileHead(const std::string& path, std::size_t limit) {
    FileHead head;
    if (path == "-") {
        ReadStream(FromDescriptor(STDIN_FILENO), limit, head);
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
        ReadStream(FromDescriptor(fd), limit, head);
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
    ReadRegular(FromDescriptor(fd), limit, head);
    close(fd);
    return head;
}
