#pragma once
// What the window host asks of the system, one implementation per system (host_window_posix.cpp,
// host_window_windows.cpp), chosen by the build: the command line, the streams the user reads, the
// desktop's ways (the window's class, the pictures folder) and the few file calls of the screenshot and
// the start place. Paths are in UTF-8.
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The arguments, program name first, in UTF-8 (Windows hands them over wide).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Joins the standard streams to the console the program was started from where the system starts a
// window program without one; what the user must read and no console shows is kept for ShowToUser.
void FindTheUsersStreams(std::string_view title);
// Shows what was kept of the standard error stream so far (in a message box titled as the program).
void ShowToUser();

// The class the desktop matches the window to its menu entry by (X11 reads it from the environment).
void NameWindowClass(std::string_view command);
// Sleeps on the display connection up to timeoutMs; true when it has something to read.
bool DisplayReadable(int fd, int timeoutMs);
// The user's pictures folder, or nothing.
std::optional<std::string> PicturesFolder();
std::string ChildOf(const std::string& directory, const std::string& name);
std::tm LocalTime(std::time_t when);
// Creates path empty, never over an existing file: 0, EEXIST or another errno.
int CreateEmpty(const std::string& path);
bool ReplaceWith(const std::string& from, const std::string& target);
// Writes bytes as the file path (created or emptied); false, with nothing left, when that fails.
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
void RemoveFile(const std::string& path);
// Where the null device is, for silencing a stream.
const char* NullDevice();

// The start place: whether it is a directory (nothing, with the reason, when it is not there), the
// directory and the name of a file, and entering a directory ("" or the reason it failed).
std::optional<bool> IsDirectory(const std::string& place, std::string& reason);
struct PlaceParts {
    std::optional<std::string> directory; // none for a bare name
    std::string name;
};
PlaceParts SplitPlace(const std::string& place);
std::string EnterDirectory(const std::string& directory);
