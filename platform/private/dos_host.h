#pragma once
// What DOS asks of the host's file system, one implementation per system (dos_host_posix.cpp,
// dos_host_windows.cpp), chosen by the build: drives and directories, the kind of an entry, and the
// few file calls that differ. Reads, writes and closes of a descriptor are the same on both. Paths are
// the host's, in UTF-8. Each call that fails gives back an errno value. Not for use outside
// platform/dos*.cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Drives: only C: on POSIX, where it is the root; Windows' own drives there.
bool HostDriveExists(char drive);
// The current directory: its drive and its components, or nothing when the host has none DOS can name.
std::optional<std::pair<char, std::vector<std::string>>> HostCurrentDirectory();
std::string HostPathOf(char drive, const std::vector<std::string>& components);
std::string ChildPath(const std::string& dir, std::string_view name);
int HostChangeDirectory(const std::string& path);
// The names of a directory's entries, "." and ".." among them where the host lists them.
int HostDirectoryEntries(const std::string& dir, std::vector<std::string>& names);

enum class EntryKind : std::uint8_t { Directory, RegularFile };
bool HasKind(const std::string& path, EntryKind kind);
// Whether the host can hold name as a file at all (Windows keeps a few names for its devices).
bool HostHoldsName(std::string_view name);

// A regular file opened for reading; a name that is something else (a pipe, a device) is refused
// without waiting on it, with notRegular set.
struct HostOpened {
    int fd = -1;
    int error = 0;
    bool notRegular = false;
};
HostOpened HostOpenRead(const std::string& path);
// The permissions of the regular file path, to give its replacement; nothing when it is no such file.
std::optional<unsigned> HostFileMode(const std::string& path);
// A new file, never an existing one (EEXIST then), for writing; with mode, given those permissions.
int HostCreateNew(const std::string& path, std::optional<unsigned> mode, int& fd);
int HostFileSize(int fd, std::uint64_t& size);
// The file's bytes on the disk.
int HostFlush(int fd);
// Puts from in target's place in one step: target is the old file or the new one, never neither.
int HostReplace(const std::string& from, const std::string& target);
void HostRemove(const std::string& path);
// Makes a completed replace in the directory of path last (a failure loses nothing written).
void HostSyncDirectoryOf(const std::string& path);
