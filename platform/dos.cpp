// DOS on a POSIX file system. Drive C: is the root; names match without regard to case, component by
// component; the directory search reports ordinary 8.3 files in upper case; a file being written lives
// under a hidden temporary name until its close renames it over the target.
#include "platform/dos.h"

#include "platform/leftover_temporaries.h"
#include "platform/runtime.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr std::uint8_t EndOfText = 26; // what a character read gives at and past the end
constexpr std::size_t TextReadChunk = 512;

struct Writer {
    int fd = -1;
    std::string tempPath;
};

struct DosState {
    std::array<FarPointer, 256> vectors{};
    std::map<std::uint32_t, std::uint8_t> memory; // the bytes that vectors point at
    std::vector<Writer> writers;                  // files being written, abandoned on any exit
    std::string hostReason;                       // of the last failure, and the error number it gave
    int hostReasonCode = 0;
    unsigned tempCounter = 0;
};

DosState& Dos() {
    static DosState state;
    return state;
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Upper);
    return result;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

int Refuse(int code, std::string_view reason) {
    Dos().hostReason = reason;
    Dos().hostReasonCode = code;
    return code;
}

int ErrnoToDos(int fallback, int err) {
    switch (err) {
    case ENOENT:
        return fallback == DosPathNotFound ? DosPathNotFound : DosFileNotFound;
    case ENOTDIR:
        return DosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return DosAccessDenied;
    case EMFILE:
    case ENFILE:
        return DosTooManyOpenFiles;
    default:
        return fallback;
    }
}

// Remembers the host's reason and turns errno into the run-time error number.
int Fail(int fallback, int err = errno) {
    return Refuse(ErrnoToDos(fallback, err), std::strerror(err));
}

void ClearReason() {
    Dos().hostReason.clear();
    Dos().hostReasonCode = 0;
}

// A path as DOS reads it: an optional drive, from the root or from the current directory, components.
struct DosPath {
    int error = 0;
    bool driveOnly = false;
    bool fromRoot = false;
    std::vector<std::string> components;
};

DosPath ParseDosPath(std::string_view path) {
    DosPath parsed;
    if (path.size() >= 2 && path[1] == ':') {
        if (Upper(path[0]) != 'C') {
            parsed.error = DosInvalidDrive;
            return parsed;
        }
        // As in DOS, "C:NAME" is relative to the drive's current directory; "C:\NAME" is from its root.
        path.remove_prefix(2);
        parsed.driveOnly = path.empty();
    }
    if (!path.empty() && IsSeparator(path.front())) parsed.fromRoot = true;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        if (end > start) parsed.components.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parsed;
}

std::vector<std::string> SplitHostPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string JoinHostPath(const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts) path += "/" + part;
    return path.empty() ? "/" : path;
}

std::string ChildPath(const std::string& dir, std::string_view name) {
    return (dir == "/" ? dir : dir + "/") + std::string(name);
}

enum class EntryKind : std::uint8_t { Directory, RegularFile };

bool HasKind(const std::string& path, EntryKind kind) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    return kind == EntryKind::Directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

// The entry of dir whose name matches without regard to case: the exact spelling first, then the first
// of the right kind in directory order, else any match (so the caller sees the wrong kind). Returns 0 or
// the error of reading the directory.
int FindEntry(const std::string& dir, std::string_view name, EntryKind kind,
              std::optional<std::string>& found) {
    found.reset();
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return Fail(DosPathNotFound);
    std::optional<std::string> exact, fitting;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == ".." || !SameNoCase(entryName, name)) continue;
        if (!found) found = std::string(entryName);
        const bool fits = HasKind(ChildPath(dir, entryName), kind);
        if (fits && entryName == name) exact = std::string(entryName);
        if (fits && !fitting) fitting = std::string(entryName);
    }
    closedir(stream);
    if (exact)
        found = exact;
    else if (fitting)
        found = fitting;
    return 0;
}

// Walks the directory components of a parsed path (all of them, or all but the last) on the host.
int WalkDirectories(const DosPath& path, std::size_t count, std::string& hostDir) {
    std::vector<std::string> parts;
    if (!path.fromRoot) {
        std::array<char, 4096> buffer{};
        if (getcwd(buffer.data(), buffer.size()) == nullptr) return Fail(DosPathNotFound);
        parts = SplitHostPath(buffer.data());
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& component = path.components[i];
        if (component == ".") continue;
        if (component == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        std::optional<std::string> found;
        if (const int error = FindEntry(JoinHostPath(parts), component, EntryKind::Directory, found);
            error != 0)
            return error;
        if (!found || !HasKind(ChildPath(JoinHostPath(parts), *found), EntryKind::Directory))
            return Refuse(DosPathNotFound, "no such directory");
        parts.push_back(*found);
    }
    hostDir = JoinHostPath(parts);
    return 0;
}

// The directory part and the name of a file path; a missing name is "path not found" as DOS has it.
int ResolveFile(std::string_view path, std::string& hostDir, std::string& name) {
    const DosPath parsed = ParseDosPath(path);
    if (parsed.error != 0) return Refuse(DosPathNotFound, "no such drive");
    const bool trailing = !path.empty() && IsSeparator(path.back());
    if (parsed.components.empty() || trailing) return Refuse(DosPathNotFound, "no file name");
    if (const int error = WalkDirectories(parsed, parsed.components.size() - 1, hostDir); error != 0)
        return error;
    name = parsed.components.back();
    return 0;
}

bool DosNameCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// At most eight characters, then optionally a dot and one to three more.
bool DosCouldHold(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    return std::all_of(base.begin(), base.end(), DosNameCharacter) &&
           std::all_of(ext.begin(), ext.end(), DosNameCharacter);
}

// The eleven-character form DOS compares: name padded to 8, extension to 3; in a mask "*" fills the
// rest of its part with "?".
std::array<char, 11> FcbForm(std::string_view name) {
    std::array<char, 11> form{};
    form.fill(' ');
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    const auto fill = [&form](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                std::fill(form.begin() + static_cast<std::ptrdiff_t>(at + i),
                          form.begin() + static_cast<std::ptrdiff_t>(at + width), '?');
                return;
            }
            form[at + i] = Upper(part[i]);
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return form;
}

bool MatchesMask(const std::array<char, 11>& mask, std::string_view name) {
    const std::array<char, 11> form = FcbForm(name);
    for (std::size_t i = 0; i < form.size(); ++i)
        if (mask[i] != '?' && mask[i] != form[i]) return false;
    return true;
}

bool IsWriter(int fd) {
    const std::vector<Writer>& writers = Dos().writers;
    return std::any_of(writers.begin(), writers.end(), [fd](const Writer& w) { return w.fd == fd; });
}

void ForgetWriter(int fd) {
    std::vector<Writer>& writers = Dos().writers;
    std::erase_if(writers, [fd](const Writer& w) { return w.fd == fd; });
}

std::string DirectoryOf(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
}

} // namespace

bool DosPlainFileName(std::string_view name) {
    constexpr std::string_view reserved = "\\/:*?\"<>|";
    return std::none_of(name.begin(), name.end(), [&](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127 || reserved.find(c) != std::string_view::npos;
    });
}

std::string GetCurrentDirectory() {
    std::array<char, 4096> buffer{};
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return "C:\\";
    std::string dos = "C:";
    const std::vector<std::string> parts = SplitHostPath(buffer.data());
    for (const std::string& part : parts) dos += "\\" + UpperCase(part);
    return parts.empty() ? "C:\\" : dos;
}

int ChangeDirectory(std::string_view path) {
    ClearReason();
    const DosPath parsed = ParseDosPath(path);
    if (parsed.error != 0) return Refuse(parsed.error, "no such drive");
    if (parsed.driveOnly) return 0;
    if (!parsed.fromRoot && parsed.components.empty()) return Refuse(DosPathNotFound, "empty path");
    std::string hostDir;
    if (const int error = WalkDirectories(parsed, parsed.components.size(), hostDir); error != 0)
        return error;
    if (chdir(hostDir.c_str()) != 0) return Fail(DosPathNotFound);
    return 0;
}

FarPointer GetInterruptVector(std::uint8_t number) {
    return Dos().vectors[number];
}

void SetInterruptVector(std::uint8_t number, FarPointer target, std::uint8_t firstByte) {
    Dos().vectors[number] = target;
    Dos().memory[static_cast<std::uint32_t>(target.segment) * 16u + target.offset] = firstByte;
}

std::uint8_t PeekByte(FarPointer address) {
    const auto& memory = Dos().memory;
    const auto found = memory.find(static_cast<std::uint32_t>(address.segment) * 16u + address.offset);
    return found == memory.end() ? 0 : found->second;
}

// Only ordinary files are ever reported, which is what the programs ask for with attribute 0.
int FindFirst(std::string_view mask, std::uint8_t /*attribute*/, SearchRec& rec) {
    ClearReason();
    rec = SearchRec{};
    std::string hostDir, pattern;
    if (const int error = ResolveFile(mask, hostDir, pattern); error != 0) return error;
    DIR* stream = opendir(hostDir.c_str());
    if (stream == nullptr) return Fail(DosPathNotFound);
    const std::array<char, 11> fcbMask = FcbForm(pattern);
    std::set<std::string> seen;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name.front() == '.' || !DosCouldHold(name) || !MatchesMask(fcbMask, name)) continue;
        std::string upper = UpperCase(name);
        if (seen.contains(upper) || !HasKind(ChildPath(hostDir, name), EntryKind::RegularFile)) continue;
        seen.insert(upper);
        rec.pending.push_back(std::move(upper));
    }
    closedir(stream);
    return FindNext(rec);
}

int FindNext(SearchRec& rec) {
    if (rec.next >= rec.pending.size()) return DosNoMoreFiles;
    rec.name = rec.pending[rec.next++];
    return 0;
}

int DosOpenRead(std::string_view path, DosFile& file) {
    ClearReason();
    file = DosFile{};
    file.dosName = std::string(path);
    std::string hostDir, name;
    if (const int error = ResolveFile(path, hostDir, name); error != 0) return error;
    std::optional<std::string> found;
    if (const int error = FindEntry(hostDir, name, EntryKind::RegularFile, found); error != 0) return error;
    if (!found) return Refuse(DosFileNotFound, "no such file");
    const std::string hostPath = ChildPath(hostDir, *found);
    // Non-blocking, so that a FIFO or a device cannot hang the open; fstat then refuses them.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(DosFileNotFound);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Refuse(DosFileNotFound, "not a regular file");
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.fd = fd;
    file.hostPath = hostPath;
    return 0;
}

int DosCreate(std::string_view path, DosFile& file) {
    DosState& dos = Dos();
    ClearReason();
    file = DosFile{};
    file.dosName = std::string(path);
    std::string hostDir, name;
    if (const int error = ResolveFile(path, hostDir, name); error != 0) return error;
    if (name == "." || name == "..") return Refuse(DosAccessDenied, "not a file name");
    // Only names the directory search can report again: a file the programs write must show up in
    // their own lists (no wildcards, no second dot, no blanks, at most 8 + 3 characters).
    if (!DosCouldHold(name)) return Refuse(DosPathNotFound, "not a name DOS can hold");
    // An existing file of that name in another case is replaced under its own name.
    std::string target = ChildPath(hostDir, name);
    struct stat existing {};
    bool replacing = false;
    std::optional<std::string> found;
    if (const int error = FindEntry(hostDir, name, EntryKind::RegularFile, found); error != 0) return error;
    if (found) {
        target = ChildPath(hostDir, *found);
        if (stat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
            return Refuse(DosAccessDenied, "the name belongs to something that is not a file");
        replacing = true;
    }
    // What writers killed here before left behind goes now, before this write adds its own.
    RemoveLeftoverTemporaries(hostDir);
    const std::string hiddenName = "." + (found ? *found : std::string(name)) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = ChildPath(hostDir, hiddenName + std::to_string(getpid()) + "-" +
                                                        std::to_string(dos.tempCounter++) + ".tmp");
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return Fail(DosAccessDenied);
        if (replacing) fchmod(fd, existing.st_mode & 07777);
        dos.writers.push_back({fd, temp});
        file.fd = fd;
        file.writing = true;
        file.hostPath = target;
        file.tempPath = temp;
        return 0;
    }
    return Refuse(DosAccessDenied, "no free temporary name");
}

int DosFileSize(DosFile& file, std::uint32_t& size) {
    ClearReason();
    if (file.fd < 0) return Refuse(DosFileNotOpen, "file not open");
    struct stat info {};
    if (fstat(file.fd, &info) != 0) return Fail(DiskReadError);
    size = static_cast<std::uint32_t>(std::min<std::int64_t>(info.st_size, UINT32_MAX));
    return 0;
}

int DosBlockRead(DosFile& file, std::span<std::uint8_t> into, std::size_t& got) {
    ClearReason();
    got = 0;
    if (file.fd < 0) return Refuse(DosFileNotOpen, "file not open");
    if (file.writing) return Refuse(DosAccessDenied, "file open for writing");
    while (got < into.size() && file.pendingNext < file.pendingRead.size())
        into[got++] = file.pendingRead[file.pendingNext++];
    while (got < into.size()) {
        const ssize_t n = read(file.fd, into.data() + got, into.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(DiskReadError);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int DosReadChar(DosFile& file, std::uint8_t& value) {
    ClearReason();
    if (file.fd < 0) return Refuse(DosFileNotOpen, "file not open");
    if (file.writing) return Refuse(DosAccessDenied, "file open for writing");
    if (file.pendingNext >= file.pendingRead.size()) {
        file.pendingRead.resize(TextReadChunk);
        file.pendingNext = 0;
        ssize_t n = -1;
        do {
            n = read(file.fd, file.pendingRead.data(), file.pendingRead.size());
        } while (n < 0 && errno == EINTR);
        file.pendingRead.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        if (n < 0) return Fail(DiskReadError);
    }
    value = file.pendingNext < file.pendingRead.size() ? file.pendingRead[file.pendingNext++] : EndOfText;
    return 0;
}

int DosBlockWrite(DosFile& file, std::span<const std::uint8_t> bytes) {
    ClearReason();
    if (file.fd < 0) return Refuse(DosFileNotOpen, "file not open");
    if (!file.writing) return Refuse(DosAccessDenied, "file open for reading");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(DiskWriteError, n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int DosClose(DosFile& file) {
    ClearReason();
    if (file.fd < 0) return Refuse(DosFileNotOpen, "file not open");
    const int fd = file.fd;
    file.fd = -1;
    if (!file.writing) {
        close(fd);
        return 0;
    }
    // Abandoned meanwhile (every exit does that): the descriptor is no longer ours.
    if (!IsWriter(fd)) return Refuse(DiskWriteError, "file was abandoned");
    ForgetWriter(fd);
    int error = 0;
    if (fsync(fd) != 0) error = Fail(DiskWriteError);
    if (close(fd) != 0 && error == 0) error = Fail(DiskWriteError);
    if (error == 0 && rename(file.tempPath.c_str(), file.hostPath.c_str()) != 0) error = Fail(DiskWriteError);
    if (error != 0) {
        unlink(file.tempPath.c_str());
        return error;
    }
    // The rename lasts only once the directory itself is on disk; a failure here loses nothing written.
    if (const int dirFd = open(DirectoryOf(file.hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return 0;
}

void DosAbandon(DosFile& file) {
    if (file.fd < 0) return;
    const int fd = file.fd;
    file.fd = -1;
    if (!file.writing) {
        close(fd);
        return;
    }
    if (!IsWriter(fd)) return;
    ForgetWriter(fd);
    close(fd);
    unlink(file.tempPath.c_str());
}

void RunError(int code, std::string_view reason, std::string_view path) {
    // The host's reason belongs to this report only if it was the failure that gave this number.
    const std::string hostReason = Dos().hostReasonCode == code ? Dos().hostReason : std::string();
    std::string detail(reason);
    for (const std::string_view part : {std::string_view(hostReason), path})
        if (!part.empty()) detail += (detail.empty() ? "" : ": ") + std::string(part);
    std::fprintf(stderr, "Runtime error %d\n", code);
    if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    std::fflush(stderr);
    DosTerminate(code);
}

void DosShutdown() {
    for (const Writer& writer : Dos().writers) {
        close(writer.fd);
        unlink(writer.tempPath.c_str());
    }
    Dos().writers.clear();
}

std::string DosHostReason() {
    return Dos().hostReason;
}
