#include "picture_files.h"

#include "formats/icon_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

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
        head.identity = {st.st_dev, st.st_ino};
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
    head.identity = {st.st_dev, st.st_ino};
    head.error = ReadAll(fd, limit, static_cast<std::size_t>(std::min<std::uint64_t>(head.fileSize, limit)),
                         head.bytes);
    close(fd);
    if (head.fileSize < head.bytes.size()) head.fileSize = head.bytes.size();
    return head;
}

std::string LengthText(const FileHead& file) {
    return file.lengthUnknown ? "more than " + Grouped(file.bytes.size()) + " bytes"
                              : Grouped(file.fileSize) + " bytes";
}

LoadedPicture GridOfImageFile(const FileHead& file) {
    return GridOfImageBytes(file.bytes);
}

LoadedPicture GridOfIconFile(const FileHead& file, const ReadOptions& options) {
    if (file.fileSize > file.bytes.size()) {
        LoadedPicture result;
        result.error = file.lengthUnknown ? "has " + LengthText(file) + ": more than an icon"
                                          : "has " + LengthText(file) + ": more than an icon (at most " +
                                                Grouped(PictureReadLimit) + ")";
        return result;
    }
    return GridOfIconBytes(file.bytes, options);
}

LoadedPicture GridOfPngFile(const FileHead& file, const ReadOptions& options) {
    if (file.fileSize > file.bytes.size()) {
        LoadedPicture result;
        result.kind = PictureKind::Png;
        result.error = "has " + LengthText(file) + ": more than this reader takes";
        return result;
    }
    return GridOfPngBytes(file.bytes, options);
}

LoadedPicture GridOfAnyFile(const FileHead& file, const ReadOptions& options) {
    const PictureKind kind = KindOfBytes(file.bytes);
    if (file.fileSize > file.bytes.size() && kind != PictureKind::Image)
        return kind == PictureKind::Png ? GridOfPngFile(file, options) : GridOfIconFile(file, options);
    return GridOfAnyBytes(file.bytes, options);
}

std::string WrongCommand(PictureKind kind) {
    // In the order of PictureKind.
    static constexpr const char* Takes[] = {"to-ico converts image files", "to-ktp converts icons",
                                            "to-ktp converts cursors", "from-png converts PNGs"};
    return "this is " + KindName(kind) + "; " + Takes[static_cast<int>(kind)];
}

OutputKind KindOfName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return OutputKind::Unknown;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "ktp") return OutputKind::Image;
    if (ext == "ico") return OutputKind::Icon;
    if (ext == "png") return OutputKind::Png;
    return OutputKind::Unknown;
}
