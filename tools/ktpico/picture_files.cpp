/*
 * Reads picture files within a byte limit and turns their contents into a 32 x 32 grid, or into a
 * sentence saying why that is impossible. ReadFileHead fills a FileHead; KindOfBytes then tells
 * GridOfAnyFile which reader gets it, and the reader returns a LoadedPicture. Failures travel as
 * text in the error fields, so head.error has to be checked before a reader is called: the readers
 * look only at the bytes and the length. KindOfName stands apart and judges a path without opening
 * it.
 */
#include "formats/colour_map.h"
#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/image_buffer.h"
#include "ktpico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Takes the error number as an argument, so callers must pass errno straight after the failing
// call, before another call can change it.
std::string Unreadable(int err) {
    return std::string("unreadable: ") + std::strerror(err);
}

// Goes from the highest byte down: 1F 00 with size 2 gives 0, then 0 x 256 + 31 = 31. There is no
// range check, so the caller must know that at + size bytes exist.
unsigned Little(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
    unsigned v = 0;
    for (std::size_t i = size; i-- > 0;) v = (v << 8) | b[at + i];
    return v;
}

// Reads fd to its end or to limit bytes. expected is the length the file had when opened (0 when
// unknown): reading stops there, which saves a read per file in a batch.
std::string ReadAll(int fd, std::size_t limit, std::size_t expected, std::vector<std::uint8_t>& bytes) {
    // A known length of 766 gives a buffer of 766 that one read can fill. An unknown one starts at
    // 4096 and doubles up to the limit.
    bytes.resize(std::min(limit, expected > 0 ? expected : std::size_t{4096}));
    std::size_t got = 0;
    while (got < limit) {
        if (got == bytes.size()) {
            // Full at the expected length means done, without a further read just to see the end.
            // With expected 0 this cannot match, since the buffer is never empty here.
            if (got == expected) break;
            bytes.resize(std::min(limit, bytes.size() * 2));
        }
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        // A signal caught during the read is no failure of the file: the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Unreadable(errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Cuts off the unfilled tail, as when the file became shorter after its length was taken. A
    // read error returns before this, so bytes count only when the error is empty.
    bytes.resize(got);
    return {};
}

} // namespace

FileHead ReadFileHead(const std::string& path, std::size_t limit) {
    FileHead head;
    if (path == "-") {
        // One byte beyond the limit shows that the stream is longer: fileSize then becomes limit +
        // 1 while bytes is cut to limit, and readers see the difference. The identity stays zero
        // for standard input.
        head.error = ReadAll(STDIN_FILENO, limit + 1, 0, head.bytes);
        head.fileSize = head.bytes.size();
        if (head.bytes.size() > limit) head.bytes.resize(limit);
        return head;
    }
    struct stat st {};
    // Looking before opening gives directories and special files their own message and avoids
    // opening a device. ENOTDIR means that a part of the path is a file, so the name cannot exist.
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
    // The name may have come to mean another file since the first check. Length and identity are
    // taken from the open descriptor, so they describe the file actually read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        head.error = "not a regular file";
        close(fd);
        return head;
    }
    head.fileSize = static_cast<std::uint64_t>(st.st_size);
    head.identity = {st.st_dev, st.st_ino};
    // The smaller value is chosen in 64 bits before narrowing, so a huge length cannot wrap where
    // size_t is 32 bits wide.
    head.error = ReadAll(fd, limit, static_cast<std::size_t>(std::min<std::uint64_t>(head.fileSize, limit)),
                         head.bytes);
    close(fd);
    // Some files, such as those under /proc on Linux, report length 0 yet deliver bytes. This
    // keeps fileSize from being less than what was read.
    if (head.fileSize < head.bytes.size()) head.fileSize = head.bytes.size();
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
    // The words store the size less one: 31 means 32, and 65535 gives 65536, which still fits in
    // unsigned. The length check above makes these four bytes available.
    const unsigned w = Little(b, 0, 2) + 1;
    const unsigned h = Little(b, 2, 2) + 1;
    if (w != GridSize || h != GridSize) {
        result.error = "not 32 x 32: its size words give " + std::to_string(w) + " x " + std::to_string(h);
        return result;
    }
    const auto grid = UnpackImageFile(b);
    if (!grid) {
        // The file form is two bytes shorter than the buffer that ImageBufferBytes measures, hence
        // the subtraction.
        result.error = "too short for its size words: 32 x 32 needs " +
                       std::to_string(ImageBufferBytes(GridSize, GridSize) - 2) + " bytes, the file has " +
                       std::to_string(b.size());
        return result;
    }
    result.grid = *grid;
    return result;
}

LoadedPicture GridOfIconFile(const FileHead& file, const ReadOptions& options) {
    LoadedPicture result;
    const std::span<const std::uint8_t> b = file.bytes;
    // Our own layout, as the programs write it, by its fast path.
    if (file.fileSize == b.size() && IsOwnIcon(b)) {
        result.kind = PictureKind::Icon;
        result.grid = DecodeIcon(b).grid;
        return result;
    }
    // Must precede the general reader, which would otherwise judge the icon by only part of its
    // bytes.
    if (file.fileSize > b.size()) {
        result.error = "has " + Grouped(file.fileSize) + " bytes: more than an icon (at most " +
                       Grouped(PictureReadLimit) + ")";
        return result;
    }
    const IconPicture icon = ReadIconPicture(b, options.fit);
    // Set even when reading failed, so the caller can still tell a cursor from an icon.
    result.kind = icon.isCursor ? PictureKind::Cursor : PictureKind::Icon;
    result.error = icon.error;
    if (result.error.empty()) result.grid = MapToGrid(icon.picture, options.dither);
    return result;
}

// Bytes without a recognised mark are tried as an image file. Three stray bytes thus end as "not
// an icon, cursor or PNG; as an image file, too short for its size words: 3 bytes, ...".
LoadedPicture GridOfAnyFile(const FileHead& file, const ReadOptions& options) {
    switch (KindOfBytes(file.bytes)) {
    case PictureKind::Icon:
    case PictureKind::Cursor:
        return GridOfIconFile(file, options);
    case PictureKind::Png:
        return GridOfPngFile(file, options);
    case PictureKind::Image:
        break;
    }
    LoadedPicture picture = GridOfImageFile(file);
    // Image files carry no mark of their own: say what else the bytes were tried as.
    if (!picture.error.empty())
        picture.error = "not an icon, cursor or PNG; as an image file, " + picture.error;
    return picture;
}

LoadedPicture GridOfPngFile(const FileHead& file, const ReadOptions& options) {
    LoadedPicture result;
    result.kind = PictureKind::Png;
    if (file.fileSize > file.bytes.size()) {
        result.error = "has " + Grouped(file.fileSize) + " bytes: more than this reader takes";
        return result;
    }
    DecodedPng png = DecodePng(file.bytes);
    if (!png.error.empty()) {
        result.error = png.error;
        return result;
    }
    const RgbaPicture& p = png.picture;
    // Without fit, another size is refused, not silently scaled. With it, a 64 x 48 picture
    // becomes 32 x 32, so its proportions are not kept.
    if ((p.width != GridSize || p.height != GridSize) && !options.fit) {
        result.error = "a PNG of " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                       "; not 32 x 32; --fit scales it";
        return result;
    }
    // A picture already of the right size skips the scaling, so its pixels reach the colour
    // mapping unchanged.
    result.grid = MapToGrid(
        p.width == GridSize && p.height == GridSize ? p : ScaleByArea(p, GridSize, GridSize), options.dither);
    return result;
}

PictureKind KindOfBytes(std::span<const std::uint8_t> bytes) {
    if (IsPng(bytes)) return PictureKind::Png;
    // Two zero bytes, type 1 or 2 as a little-endian word, and a count that is not zero. A 32 x 32
    // image file starts 1F 00 1F 00 and cannot match; one that does match would be 1 x 2 or 1 x 3
    // by its size words, which GridOfImageFile refuses anyway.
    if (bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && (bytes[2] == 1 || bytes[2] == 2) &&
        bytes[3] == 0 && (bytes[4] != 0 || bytes[5] != 0))
        return bytes[2] == 1 ? PictureKind::Icon : PictureKind::Cursor;
    return PictureKind::Image;
}

// The article is part of the text, so it fits straight into a sentence. The empty string at the
// end is for a value outside the enumeration.
std::string KindName(PictureKind kind) {
    switch (kind) {
    case PictureKind::Image:
        return "an image file";
    case PictureKind::Icon:
        return "an icon";
    case PictureKind::Cursor:
        return "a cursor";
    case PictureKind::Png:
        return "a PNG";
    }
    return {};
}

// Only the last path component counts: "a.b/pic" is Unknown, "a.b/PIC.KTP" is Image. A name such
// as ".ico" has no extension, the same rule as in OutputPathFor.
OutputKind KindOfName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return OutputKind::Unknown;
    std::string ext = name.substr(dot + 1);
    // Lowers ASCII letters only, so the result does not depend on the locale.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "ktp") return OutputKind::Image;
    if (ext == "ico") return OutputKind::Icon;
    if (ext == "png") return OutputKind::Png;
    return OutputKind::Unknown;
}
