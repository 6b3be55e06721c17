#pragma once
// Shared by the test folders: temporary directories, child processes, indexed PNG shots.
#include "formats/pixel_grid.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A fresh directory under the system's temporary directory, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

// A file system of a few pages of its own, so that a disk can be full; only where mounting is allowed.
struct SmallDisk {
    std::filesystem::path path;
    bool mounted = false;
    explicit SmallDisk(const std::filesystem::path& where);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
};

// Writes file until the disk holding it has no room left.
void FillUp(const std::filesystem::path& file);

struct ProcessResult {
    int exitCode = -1; // 128 + signal number when the child was killed by a signal
    std::string out;
    std::string err;
};

// The longest any test waits for a child process (RunProcess, the reliability tests' children): one
// that has not ended by then is killed, with all it started, and the test fails saying what it waited
// for, well before the test runner's own timeout of 300 s.
inline constexpr std::chrono::seconds ChildDeadline{120};

// Runs argv[0] with the arguments in cwd, with no standard input, and collects both output streams.
// What the child leaves running when it ends (a shell's writer into a pipe) is ended with it; a child
// that has not ended, or whose streams are still held open, after the deadline is killed and the call
// throws, naming the command and what it wrote so far.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& cwd = {},
                         std::chrono::seconds deadline = ChildDeadline);

// Runs `replay PROGRAM SCRIPT OPTIONS...` in cwd; the script is written to cwd/NAME.replay first.
ProcessResult RunReplay(const std::string& program, const std::string& script,
                        const std::filesystem::path& cwd, const std::vector<std::string>& options = {});

// A 640 x 480 indexed PNG as written by the replay tool's shot and screen commands.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index; // row-major palette indices
    std::vector<std::uint8_t> rgb;   // the palette, three bytes an entry
    int At(int x, int y) const { return index.at(static_cast<std::size_t>(y) * width + x); }
};
Shot LoadShot(const std::filesystem::path& png);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::filesystem::path& file, const std::string& text);
// The picture of a grid-text file, read by the grid text codec; throws when it is no grid.
PixelGrid ReadGridText(const std::filesystem::path& file);
// The names in a directory, sorted: to see that nothing was left behind or lost.
std::vector<std::string> Listing(const std::filesystem::path& dir);

} // namespace testing_support
