// DOS's host side on POSIX: drive C: is the root of the file system.
#include "private/dos_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// Empty pieces are skipped, so a leading, doubled or trailing slash adds no component: "/home//u"
// gives "home" and "u", and "/" gives an empty list, which HostPathOf turns back into "/".
std::vector<std::string> SplitHostPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        // find gives npos after the last slash; min brings it down to the path's length, so the
        // last piece ends there and the loop stops.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "/home/u/A.TXT" gives "/home/u"; "/A.TXT" has its only slash at 0 and gives "/", not an empty
// string.
std::string DirectoryOf(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
}

} // namespace

bool HostDriveExists(char drive) {
    return drive == 'C';
}

// A path that does not fit the buffer makes getcwd fail, and the empty result makes
// WalkDirectories refuse every path that is not from the root.
std::optional<std::pair<char, std::vector<std::string>>> HostCurrentDirectory() {
    std::array<char, 4096> buffer{};
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return std::nullopt;
    return std::pair{'C', SplitHostPath(buffer.data())};
}

std::string HostPathOf(char /*drive*/, const std::vector<std::string>& components) {
    std::string path;
    for (const std::string& part : components) path += "/" + part;
    return path.empty() ? "/" : path;
}

std::string ChildPath(const std::string& dir, std::string_view name) {
    return (dir == "/" ? dir : dir + "/") + std::string(name);
}

int HostChangeDirectory(const std::string& path) {
    return chdir(path.c_str()) == 0 ? 0 : errno;
}

int HostDirectoryEntries(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return errno;
    while (const dirent* entry = readdir(stream)) names.emplace_back(entry->d_name);
    closedir(stream);
    return 0;
}

// stat follows symbolic links, so a link counts as what it points to, and a dangling one has no
// kind.
bool HasKind(const std::string& path, EntryKind kind) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    return kind == EntryKind::Directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

bool HostHoldsName(std::string_view /*name*/) {
    return true;
}

HostOpened HostOpenRead(const std::string& path) {
    HostOpened opened;
    // Non-blocking, so that a FIFO or a device cannot hang the open; fstat then refuses them.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        opened.error = errno;
        return opened;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        opened.notRegular = true;
        return opened;
    }
    // F_SETFL replaces the status flags as a whole, so the present ones are read first and only
    // O_NONBLOCK is taken out.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    opened.fd = fd;
    return opened;
}

std::optional<unsigned> HostFileMode(const std::string& path) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return std::nullopt;
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
    return existing.st_mode & 07777;
}

int HostCreateNew(const std::string& path, std::optional<unsigned> mode, int& fd) {
    // O_EXCL makes an existing name fail with EEXIST, on which DosCreate tries its next temporary
    // name.
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    // The umask has cut the mode given to open; fchmod is not subject to it, so a replaced file's
    // 0664 survives a umask of 022.
    if (mode) fchmod(fd, *mode);
    return 0;
}

int HostFileSize(int fd, std::uint64_t& size) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return errno;
    size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

// DosClose flushes before it renames, so that the target's name does not come to stand for data
// not yet on disk.
int HostFlush(int fd) {
    return fsync(fd) == 0 ? 0 : errno;
}

int HostReplace(const std::string& from, const std::string& target) {
    return rename(from.c_str(), target.c_str()) == 0 ? 0 : errno;
}

void HostRemove(const std::string& path) {
    unlink(path.c_str());
}

void HostSyncDirectoryOf(const std::string& path) {
    if (const int dirFd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
}
