// The window host's screenshot key: what the monitor shows, written as an indexed PNG into the user's
// pictures directory under a name no earlier file has.
#include "hosts/host_monitor.h"
#include "hosts/png_writer.h"
#include "private/host_window_internal.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace window_host {
namespace {

constexpr std::int64_t NoteUs = 2'000'000;

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// `xdg-user-dir PICTURES`, else the home directory, else the current one.
std::string PicturesDirectory() {
    std::string answer;
    if (std::FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        std::array<char, 512> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) answer += chunk.data();
        pclose(pipe);
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    if (IsDirectory(answer)) return answer;
    const char* home = std::getenv("HOME");
    if (home != nullptr && IsDirectory(home)) return home;
    return ".";
}

std::string Lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "tegelzet-2026-12-24-110416.png", then "-2", "-3" and so on where that name is taken.
std::string Stem(const std::string& program) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d-%H%M%S", &local);
    return Lowercase(program) + "-" + stamp.data();
}

// Takes a free name in the directory by creating it empty (never replacing a file), or nothing.
std::string ReserveName(const std::string& directory, const std::string& stem) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        const std::string path = directory + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

} // namespace

void TakeScreenshot() {
    WindowState& w = Host();
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    // The picture as the program drew it, without the pointer, as desktop screenshots are.
    MonitorPicture(frame, false);
    const std::string directory = PicturesDirectory();
    const std::string name = ReserveName(directory, Stem(w.name));
    if (name.empty()) {
        NoteInTitle(std::string("no screenshot: ") + std::strerror(errno) + " in " + directory, NoteUs);
        return;
    }
    // Written beside it and renamed over the reserved empty file, so the name never shows half a picture.
    const std::string path = directory + "/" + name;
    const std::string temporary = directory + "/." + name + ".part";
    const bool written = WriteShotPng(temporary, frame, ScreenWidth, ScreenHeight) &&
                         std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        std::remove(temporary.c_str());
        std::remove(path.c_str());
        NoteInTitle("no screenshot: cannot write in " + directory, NoteUs);
        return;
    }
    NoteInTitle(name, NoteUs);
}

} // namespace window_host
