#pragma once
// What ktpico asks of the system beyond its files' bytes, one implementation per system
// (system_posix.cpp, system_windows.cpp), chosen by the build. Names are UTF-8 throughout.
#include <string>
#include <string_view>
#include <vector>

// The command line's arguments after the program's name, in UTF-8 (Windows hands them over wide).
std::vector<std::string> CommandArguments(int argc, char** argv);
// Sets the process up before any work: the allocator, the standard streams as bytes, the console.
void PrepareProcess();

enum class PathKind { Missing, Directory, Other };
PathKind KindOfPath(const std::string& path);
// Whether standard error is a terminal (a progress line is shown there).
bool ErrorsOnTerminal();
// The place of the last separator of path's directories, or npos: "/" on POSIX; "\\", "/" and a
// drive's ":" on Windows.
std::size_t LastSeparator(std::string_view path);
// The file's own name in path: all of it after its last separator.
inline std::string NameInPath(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
// The system's words for the last failure of a call (errno, or Windows' last error).
std::string LastErrorText();
// What joins a directory and a name.
extern const char DirectorySeparator;
// Which way two names of one file are written the same: "a/./b" and "a/b".
std::string NormalPath(const std::string& path);
