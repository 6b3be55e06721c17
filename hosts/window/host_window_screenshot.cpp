// The window host's screenshot key: what the monitor shows, written as an indexed PNG into the user's
// pictures directory under a name no earlier file has.
#include "formats/png_codec.h"
#include "hosts/host_monitor.h"
#include "hosts/host_palette.h"
#include "private/host_window_internal.h"
#include "private/host_window_system.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace window_host {
namespace {

constexpr std::int64_t NoteUs = 2'000'000;

std::string Lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "tegelzet-2026-12-24-110416.png", then "-2", "-3" and so on where that name is taken.
std::string Stem(const std::string& program) {
    const std::time_t now = std::time(nullptr);
    const std::tm local = LocalTime(now);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d-%H%M%S", &local);
    return Lowercase(program) + "-" + stamp.data();
}

// Takes a free name in the directory by creating it empty (never replacing a file), or nothing.
std::string ReserveName(const std::string& directory, const std::string& stem) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        const int error = CreateEmpty(ChildOf(directory, name));
        if (error == 0) return name;
        if (error != EEXIST) {
            errno = error;
            return {};
        }
    }
    return {};
}

} // namespace

void TakeScreenshot() {
    WindowState& w = Host();
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    // The picture as the program drew it, without the pointer, as desktop screenshots are.
    MonitorPicture(frame, false);
    // The user's pictures folder, else the current directory.
    const std::string directory = PicturesFolder().value_or(".");
    const std::string name = ReserveName(directory, Stem(w.name));
    if (name.empty()) {
        NoteInTitle(std::string("no screenshot: ") + std::strerror(errno) + " in " + directory, NoteUs);
        return;
    }
    // Written beside it and renamed over the reserved empty file, so the name never shows half a picture.
    const std::string path = ChildOf(directory, name);
    const std::string temporary = ChildOf(directory, "." + name + ".part");
    // Encoded here and written by the system's own call, so that a pictures folder of any name takes it.
    const bool written = WriteFileBytes(temporary, EncodeIndexedPng(frame, ScreenWidth, ScreenHeight,
                                                                    ScreenColours, PngUse::Shot)) &&
                         ReplaceWith(temporary, path);
    if (!written) {
        RemoveFile(temporary);
        RemoveFile(path);
        NoteInTitle("no screenshot: cannot write in " + directory, NoteUs);
        return;
    }
    NoteInTitle(name, NoteUs);
}

} // namespace window_host
