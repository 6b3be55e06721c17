// DOS paths on a POSIX file system: drive C: is the root, "\" and "/" both separate components, and
// each component matches an entry of the host directory without regard to case.
#include "platform/dos.h"
#include "private/dos_internal.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A path as DOS reads it: an optional drive, from the root or from the current directory, components.
struct DosPath {
    // When this is not 0, parsing stopped at the drive and the other fields keep their defaults.
    int error = 0;
    // True for exactly "C:", which ChangeDirectory accepts as a request that changes nothing.
    bool driveOnly = false;
    bool fromRoot = false;
    std::vector<std::string> components;
};

// Purely textual: the host is not consulted. "C:\A\\B" gives fromRoot with the components A and B.
// Empty components vanish, so a trailing separator leaves no trace here; "." and ".." are kept for
// WalkDirectories to interpret.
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
        // The last part has no slash after it; find then gives npos, which the minimum cuts back
        // to the end of the path.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string JoinHostPath(const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts) path += "/" + part;
    // No parts at all means the root, which must still be written as "/".
    return path.empty() ? "/" : path;
}

// Walks the directory components of a parsed path (all of them, or all but the last) on the host.
int WalkDirectories(const DosPath& path, std::size_t count, std::string& hostDir) {
    // The host directory reached so far, one name per element in the host's own spelling. It
    // starts empty for a path from the root, otherwise with the parts of the process's current
    // directory.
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
            // Drops the last name textually, so after a symbolic link it returns to the directory
            // holding the link. At the root it stays there.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        std::optional<std::string> found;
        if (const int error = FindEntry(JoinHostPath(parts), component, EntryKind::Directory, found);
            error != 0)
            return error;
        // FindEntry falls back to a match of the wrong kind, so a found name alone does not prove
        // a directory. Without the second test an ordinary file could become part of the path.
        if (!found || !HasKind(ChildPath(JoinHostPath(parts), *found), EntryKind::Directory))
            return Refuse(DosPathNotFound, "no such directory");
        parts.push_back(*found);
    }
    // Assigned only on success; on an error the caller's string is left as it was.
    hostDir = JoinHostPath(parts);
    return 0;
}

} // namespace

std::string ChildPath(const std::string& dir, std::string_view name) {
    // The root already ends in a slash, so adding another would give "//name".
    return (dir == "/" ? dir : dir + "/") + std::string(name);
}

bool HasKind(const std::string& path, EntryKind kind) {
    struct stat info {};
    // stat follows symbolic links, so a link counts as whatever it points to, and a dangling link
    // has neither kind.
    if (stat(path.c_str(), &info) != 0) return false;
    return kind == EntryKind::Directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

int FindEntry(const std::string& dir, std::string_view name, EntryKind kind,
              std::optional<std::string>& found) {
    // An absent entry is not an error here: the result is 0 with found empty, and the caller
    // decides what that means.
    found.reset();
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return Fail(DosPathNotFound);
    std::optional<std::string> exact, fitting;
    while (const dirent* entry = readdir(stream)) {
        // This view points into the directory stream's entry, which the next readdir may
        // overwrite, so names that are kept are copied into strings.
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == ".." || !SameNoCase(entryName, name)) continue;
        if (!found) found = std::string(entryName);
        // If a directory holds a file "Data" and a directory "DATA", a search for the directory
        // "data" passes over the file and yields "DATA".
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

int ResolveFile(std::string_view path, std::string& hostDir, std::string& name) {
    const DosPath parsed = ParseDosPath(path);
    // A wrong drive is reported as a missing path for files, while ChangeDirectory passes on the
    // parser's own drive error.
    if (parsed.error != 0) return Refuse(DosPathNotFound, "no such drive");
    // Looks at the raw path because the parser drops the empty last component: "C:\DIR\" would
    // otherwise pass as a file named DIR.
    const bool trailing = !path.empty() && IsSeparator(path.back());
    if (parsed.components.empty() || trailing) return Refuse(DosPathNotFound, "no file name");
    // The last component is not looked up, so a file still to be created or a search mask can pass
    // through. The subtraction relies on the check for empty components above.
    if (const int error = WalkDirectories(parsed, parsed.components.size() - 1, hostDir); error != 0)
        return error;
    name = parsed.components.back();
    return 0;
}

// "/home/user" is reported as "C:\HOME\USER". Only the root ends in a backslash, and it also
// stands in when the host cannot give the directory.
std::string GetCurrentDirectory() {
    std::array<char, 4096> buffer{};
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return "C:\\";
    std::string dos = "C:";
    const std::vector<std::string> parts = SplitHostPath(buffer.data());
    for (const std::string& part : parts) dos += "\\" + UpperCase(part);
    return parts.empty() ? "C:\\" : dos;
}

int ChangeDirectory(std::string_view path) {
    ClearFailure();
    const DosPath parsed = ParseDosPath(path);
    if (parsed.error != 0) return Refuse(parsed.error, "no such drive");
    if (parsed.driveOnly) return 0;
    // Only an empty string gets here with neither a root nor components, since "C:" has already
    // returned. A lone "\" passes and leads to the root.
    if (!parsed.fromRoot && parsed.components.empty()) return Refuse(DosPathNotFound, "empty path");
    std::string hostDir;
    if (const int error = WalkDirectories(parsed, parsed.components.size(), hostDir); error != 0)
        return error;
    // The process's own current directory serves as the DOS one: WalkDirectories and
    // GetCurrentDirectory read it back with getcwd.
    if (chdir(hostDir.c_str()) != 0) return Fail(DosPathNotFound);
    return 0;
}
