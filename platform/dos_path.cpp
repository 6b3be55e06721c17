// DOS paths on the host's file system: "\" and "/" both separate components, and each component
// matches an entry of the host directory without regard to case. Which drives there are is the host's
// (dos_host_*.cpp).
#include "platform/dos.h"
#include "private/dos_host.h"
#include "private/dos_internal.h"

#include <vector>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A path as DOS reads it: an optional drive, from the root or from the current directory, components.
struct DosPath {
    int error = 0;
    char drive = 0; // the letter named, or 0 for the current drive
    // True for exactly "C:", which ChangeDirectory accepts as a request that changes nothing.
    bool driveOnly = false;
    bool fromRoot = false;
    std::vector<std::string> components;
};

DosPath ParseDosPath(std::string_view path) {
    DosPath parsed;
    if (path.size() >= 2 && path[1] == ':') {
        parsed.drive = Upper(path[0]);
        if (!HostDriveExists(parsed.drive)) {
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

// Walks the directory components of a parsed path (all of them, or all but the last) on the host.
int WalkDirectories(const DosPath& path, std::size_t count, std::string& hostDir) {
    const auto current = HostCurrentDirectory();
    if (!current && !path.fromRoot) return Fail(DosPathNotFound);
    const char drive = path.drive != 0 ? path.drive : current ? current->first : 'C';
    // A path on another drive than the current one starts from that drive's root.
    std::vector<std::string> parts;
    if (!path.fromRoot && drive == current->first) parts = current->second;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& component = path.components[i];
        if (component == ".") continue;
        if (component == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        std::optional<std::string> found;
        if (const int error = FindEntry(HostPathOf(drive, parts), component, EntryKind::Directory, found);
            error != 0)
            return error;
        if (!found || !HasKind(ChildPath(HostPathOf(drive, parts), *found), EntryKind::Directory))
            return Refuse(DosPathNotFound, "no such directory");
        parts.push_back(*found);
    }
    hostDir = HostPathOf(drive, parts);
    return 0;
}

} // namespace

int FindEntry(const std::string& dir, std::string_view name, EntryKind kind,
              std::optional<std::string>& found) {
    found.reset();
    std::vector<std::string> entries;
    if (const int error = HostDirectoryEntries(dir, entries); error != 0) return Fail(DosPathNotFound, error);
    std::optional<std::string> exact, fitting;
    for (const std::string& entryName : entries) {
        if (entryName == "." || entryName == ".." || !SameNoCase(entryName, name)) continue;
        if (!found) found = entryName;
        const bool fits = HasKind(ChildPath(dir, entryName), kind);
        if (fits && entryName == name) exact = entryName;
        if (fits && !fitting) fitting = entryName;
    }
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

std::string GetCurrentDirectory() {
    const auto current = HostCurrentDirectory();
    if (!current) return "C:\\";
    std::string dos{current->first, ':'};
    for (const std::string& part : current->second) dos += "\\" + UpperCase(part);
    return current->second.empty() ? dos + "\\" : dos;
}

int ChangeDirectory(std::string_view path) {
    ClearFailure();
    const DosPath parsed = ParseDosPath(path);
    if (parsed.error != 0) return Refuse(parsed.error, "no such drive");
    if (parsed.driveOnly) return 0;
    if (!parsed.fromRoot && parsed.components.empty()) return Refuse(DosPathNotFound, "empty path");
    std::string hostDir;
    if (const int error = WalkDirectories(parsed, parsed.components.size(), hostDir); error != 0)
        return error;
    if (const int error = HostChangeDirectory(hostDir); error != 0) return Fail(DosPathNotFound, error);
    return 0;
}
