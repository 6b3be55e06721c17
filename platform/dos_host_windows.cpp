// DOS's host side on Windows: DOS drives are Windows' drives, names go to Windows wide, a file is
// replaced in one step by MoveFileExW, and the names Windows keeps for its devices are never opened.
#include "private/dos_host.h"

#include "names/dos_name.h"
#include "names/wide_name.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Windows' last error as the errno value DOS's failures are mapped from.
int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(WideName(path).c_str());
}

} // namespace

bool HostDriveExists(char drive) {
    // GetLogicalDrives has one bit per letter, from A at bit 0: 'C' tests 1 << 2, or 4. The range
    // check comes first and keeps the shift within 0 to 25. A lower-case letter is refused, so
    // ParseDosPath raises it beforehand.
    return drive >= 'A' && drive <= 'Z' && (GetLogicalDrives() & (1u << (drive - 'A'))) != 0;
}

std::optional<std::pair<char, std::vector<std::string>>> HostCurrentDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) return std::nullopt;
        // On success the length leaves out the closing null and is below the buffer's size;
        // otherwise it is the size needed, null included. The loop asks again after growing, since
        // the directory may have changed to a longer one in between.
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(length);
    }
    // Only a directory on a drive letter has a DOS name; a share's (\\server\share) has none.
    if (buffer.size() < 2 || buffer[1] != L':' || !iswalpha(buffer[0])) return std::nullopt;
    const char drive = static_cast<char>(towupper(buffer[0]));
    std::vector<std::string> parts;
    // Starts behind the drive letter and colon. "C:\Games\Old" gives "Games" and "Old", and "C:\"
    // gives no components.
    std::size_t start = 2;
    while (start < buffer.size()) {
        std::size_t end = start;
        while (end < buffer.size() && !IsSeparator(buffer[end])) ++end;
        if (end > start) parts.push_back(Utf8Name(std::wstring_view(buffer).substr(start, end - start)));
        start = end + 1;
    }
    return std::pair{drive, parts};
}

std::string HostPathOf(char drive, const std::vector<std::string>& components) {
    std::string path{drive, ':'};
    for (const std::string& part : components) path += "\\" + part;
    // The root keeps its backslash, because Windows reads a bare "C:" as the current directory of
    // that drive. With components "Games" and "Old" the result is "C:\Games\Old", without one at
    // the end.
    return components.empty() ? path + "\\" : path;
}

std::string ChildPath(const std::string& dir, std::string_view name) {
    // A root such as "C:\" already ends in a backslash, so none is added: "C:\" and "A.TXT" give
    // "C:\A.TXT".
    return (!dir.empty() && dir.back() == '\\' ? dir : dir + "\\") + std::string(name);
}

int HostChangeDirectory(const std::string& path) {
    return SetCurrentDirectoryW(WideName(path).c_str()) ? 0 : ErrnoOf(GetLastError());
}

int HostDirectoryEntries(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(WideName(ChildPath(dir, "*")).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // GetLastError is read at once, before another call can change it.
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOf(error); // an empty drive's root
    }
    // FindFirstFileExW has already filled in the first entry, so it is stored before the next is
    // asked for. "." and ".." are listed too where Windows reports them; FindEntry and FindFirst
    // skip them.
    do names.push_back(Utf8Name(found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);
    return 0;
}

bool HasKind(const std::string& path, EntryKind kind) {
    const DWORD attributes = Attributes(path);
    // This test must come first: INVALID_FILE_ATTRIBUTES has all bits set and would otherwise pass
    // for a directory.
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (kind == EntryKind::Directory) return directory;
    return !directory && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
}

// DosCreate asks this before it touches the disk, so a device's name is refused without creating a
// temporary.
bool HostHoldsName(std::string_view name) {
    return !IsDeviceName(name);
}

HostOpened HostOpenRead(const std::string& path) {
    HostOpened opened;
    // A device's name is refused before it is opened: opening one may wait on it or talk to it.
    const std::size_t slash = path.find_last_of("\\/");
    if (IsDeviceName(slash == std::string::npos ? path : path.substr(slash + 1))) {
        opened.notRegular = true;
        return opened;
    }
    HANDLE file = CreateFileW(WideName(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        opened.error = ErrnoOf(GetLastError());
        return opened;
    }
    // Catches what the name did not give away: a handle that is not on a disk, such as a pipe or a
    // console, is closed and reported as not regular, which DosOpenRead turns into
    // DosFileNotFound.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        opened.notRegular = true;
        return opened;
    }
    // From here the descriptor owns the handle, and closing the descriptor closes both. Only when
    // no descriptor could be made must the handle be closed here. _O_BINARY keeps the runtime from
    // translating line ends and from stopping at a Ctrl-Z byte.
    opened.fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (opened.fd < 0) {
        CloseHandle(file);
        opened.error = EMFILE;
    }
    return opened;
}

std::optional<unsigned> HostFileMode(const std::string& path) {
    if (!HasKind(path, EntryKind::RegularFile)) return std::nullopt;
    // The zero still counts as a value: DosCreate takes an empty result to mean that the name is
    // not a file and refuses it.
    return 0u; // a replacement is a plain file; Windows keeps no permission bits to carry over
}

int HostCreateNew(const std::string& path, std::optional<unsigned> /*mode*/, int& fd) {
    fd = -1;
    // CREATE_NEW fails if the name exists, which ErrnoOf reports as EEXIST. The share mode of 0
    // keeps others from opening the file until it is closed.
    HANDLE file = CreateFileW(WideName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ErrnoOf(GetLastError());
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd >= 0) return 0;
    // The file exists by now but no descriptor reaches it, so it is removed again; it has to be
    // closed first, as it was opened without sharing.
    CloseHandle(file);
    DeleteFileW(WideName(path).c_str());
    return EMFILE;
}

int HostFileSize(int fd, std::uint64_t& size) {
    LARGE_INTEGER length{};
    // _get_osfhandle only lends the handle; it still belongs to the descriptor and must not be
    // closed here.
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &length)) return ErrnoOf(GetLastError());
    size = static_cast<std::uint64_t>(length.QuadPart);
    return 0;
}

int HostFlush(int fd) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) ? 0 : ErrnoOf(GetLastError());
}

// The temporary must be closed before this call, as DosClose does, because HostCreateNew opened it
// without sharing and Windows would refuse to move it.
int HostReplace(const std::string& from, const std::string& target) {
    return MoveFileExW(WideName(from).c_str(), WideName(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : ErrnoOf(GetLastError());
}

// Callers close the descriptor first, since a file still open without sharing cannot be deleted.
void HostRemove(const std::string& path) {
    DeleteFileW(WideName(path).c_str());
}

void HostSyncDirectoryOf(const std::string& /*path*/) {
    // MOVEFILE_WRITE_THROUGH has made the replace last already.
}
