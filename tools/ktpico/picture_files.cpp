#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "ktpico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Unreadable(int err) {
    return std::string("unreadable: ") + std::strerror(err);
}

unsigned Little(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
    unsigned v = 0;
    for (std::size_t i = size; i-- > 0;) v = (v << 8) | b[at + i];
    return v;
}

struct IconField {
    std::size_t offset;
    std::size_t size;
    unsigned expected;
    const char* name;
};

// The fields that decide where the pixels are and how they are laid out. Colour count, the entry's
// planes and bit count, resolutions and the palette do not change how the pixels decode.
constexpr IconField IconLayoutFields[] = {
    {0, 2, 0, "reserved word"},
    {2, 2, 1, "type"},
    {4, 2, 1, "number of images"},
    {6, 1, 32, "image width"},
    {7, 1, 32, "image height"},
    {14, 4, 744, "bytes in the image"},
    {18, 4, 22, "offset of the image"},
    {22, 4, 40, "info header size"},
    {26, 4, 32, "bitmap width"},
    {30, 4, 64, "bitmap height"},
    {34, 2, 1, "planes"},
    {36, 2, 4, "bits per pixel"},
    {38, 4, 0, "compression"},
};

} // namespace

FileHead ReadFileHead(const std::string& path, std::size_t limit) {
    FileHead head;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        head.error = (errno == ENOENT || errno == ENOTDIR) ? "not found" : Unreadable(errno);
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
    head.bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        ssize_t n = read(fd, head.bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            head.error = Unreadable(errno);
            close(fd);
            return head;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    head.bytes.resize(got);
    if (head.fileSize < got) head.fileSize = got;
    return head;
}

LoadedPicture GridOfImageFile(const FileHead& file) {
    LoadedPicture result;
    const auto& b = file.bytes;
    if (b.size() < 4) {
        result.error = "too short for its size words: " + std::to_string(b.size()) +
                       " bytes, the two size words alone take 4";
        return result;
    }
    const unsigned w = Little(b, 0, 2) + 1;
    const unsigned h = Little(b, 2, 2) + 1;
    if (w != GridSize || h != GridSize) {
        result.error = "not 32 x 32: its size words give " + std::to_string(w) + " x " + std::to_string(h);
        return result;
    }
    const auto grid = UnpackImageFile(b);
    if (!grid) {
        result.error = "too short for its size words: 32 x 32 needs " +
                       std::to_string(ImageBufferBytes(GridSize, GridSize) - 2) + " bytes, the file has " +
                       std::to_string(b.size());
        return result;
    }
    result.grid = *grid;
    return result;
}

LoadedPicture GridOfIconFile(const FileHead& file) {
    LoadedPicture result;
    const auto& b = file.bytes;
    if (file.fileSize != IconFileBytes || b.size() != IconFileBytes) {
        result.error =
            "not the 766-byte icon layout: the file has " + std::to_string(file.fileSize) + " bytes";
        return result;
    }
    for (const IconField& f : IconLayoutFields) {
        const unsigned v = Little(b, f.offset, f.size);
        if (v != f.expected) {
            result.error = std::string("not the 766-byte icon layout: ") + f.name + " (offset " +
                           std::to_string(f.offset) + ") is " + std::to_string(v) + ", expected " +
                           std::to_string(f.expected);
            return result;
        }
    }
    result.grid = DecodeIcon(b).grid;
    return result;
}

PictureKind KindOfName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return PictureKind::Unknown;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "ktp") return PictureKind::Image;
    if (ext == "ico") return PictureKind::Icon;
    return PictureKind::Unknown;
}
