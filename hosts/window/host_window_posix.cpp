// The window host's system side on POSIX: xdg-user-dir for the pictures folder, the X11 class from the
// environment, poll on the display connection.
#include "private/host_window_system.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Follows symbolic links, so a link to a directory passes; an empty, missing or unreadable path
// gives false.
bool IsDirectoryPath(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return {argv, argv + argc};
}

void FindTheUsersStreams(std::string_view /*title*/) {}

void ShowToUser() {}

void NameWindowClass(std::string_view command) {
    // The final 0 keeps a class the user has already set in the environment.
    setenv("SDL_VIDEO_X11_WMCLASS", std::string(command).c_str(), 0);
}

bool DisplayReadable(int fd, int timeoutMs) {
    pollfd display{fd, POLLIN, 0};
    // A timeout (0) and a failed or interrupted poll (-1) both read as not readable; WaitForEvents
    // then drains only once StragglerPumpUs has passed.
    return poll(&display, 1, timeoutMs) > 0;
}

// `xdg-user-dir PICTURES`, else the home directory.
std::optional<std::string> PicturesFolder() {
    std::string answer;
    if (std::FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        // A line longer than the chunk arrives in pieces, joined here.
        std::array<char, 512> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) answer += chunk.data();
        pclose(pipe);
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    // The command's exit status is not looked at: without the tool the answer is empty, fails this
    // test and falls through to HOME.
    if (IsDirectoryPath(answer)) return answer;
    const char* home = std::getenv("HOME");
    if (home != nullptr && IsDirectoryPath(home)) return home;
    return std::nullopt;
}

std::string ChildOf(const std::string& directory, const std::string& name) {
    return directory + "/" + name;
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

int CreateEmpty(const std::string& path) {
    // O_EXCL makes the check and the creation one step, so two programs cannot take the same name;
    // ReserveName tries its next number on EEXIST.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}

bool ReplaceWith(const std::string& from, const std::string& target) {
    // Rename replaces an existing target in one step, which lets the finished picture take over
    // the reserved empty file.
    return std::rename(from.c_str(), target.c_str()) == 0;
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes the buffer, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) std::remove(path.c_str());
    return written && closed;
}

void RemoveFile(const std::string& path) {
    std::remove(path.c_str());
}

const char* NullDevice() {
    return "/dev/null";
}

// Nothing means the place could not be examined, with the cause in reason; false means it exists
// but is no directory.
std::optional<bool> IsDirectory(const std::string& place, std::string& reason) {
    struct stat info {};
    if (stat(place.c_str(), &info) != 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    return S_ISDIR(info.st_mode);
}

PlaceParts SplitPlace(const std::string& place) {
    const std::size_t slash = place.rfind('/');
    if (slash == std::string::npos) return {std::nullopt, place};
    // "/a.x" gives "/" and "a.x"; "d/a.x" gives "d" and "a.x".
    return {slash == 0 ? "/" : place.substr(0, slash), place.substr(slash + 1)};
}

// An empty result means success.
std::string EnterDirectory(const std::string& directory) {
    return chdir(directory.c_str()) == 0 ? std::string() : std::strerror(errno);
}
