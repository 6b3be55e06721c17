#pragma once
// Running the ktpico binary and making picture files for it.
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "test_support.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace ktpico_test {

inline testing_support::ProcessResult Ktpico(std::vector<std::string> args,
                                             const std::filesystem::path& cwd) {
    args.insert(args.begin(), KTPICO_PATH);
    return testing_support::RunProcess(args, cwd);
}

// `ktpico info --json` over files in cwd, its output read by a Python script through the standard JSON
// reader, as a script of a user's would read it. The names go to ktpico as they are, with no quoting.
inline testing_support::ProcessResult InfoJsonReadBy(const std::string& script,
                                                     const std::vector<std::string>& names,
                                                     const std::filesystem::path& cwd) {
    std::vector<std::string> argv = {"/bin/sh",
                                     "-c",
                                     "ktpico=$1 script=$2; shift 2; \"$ktpico\" info --json \"$@\" | "
                                     "/usr/bin/python3 -c \"$script\"",
                                     "sh",
                                     KTPICO_PATH,
                                     script};
    argv.insert(argv.end(), names.begin(), names.end());
    return testing_support::RunProcess(argv, cwd);
}

// Colour i of the palette our icons carry, as red, green, blue: the screen's dark colours, but light
// colours of 00 and FF only (light blue 0000FF where the screen shows 5555FF).
inline constexpr std::uint32_t IconPaletteRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

inline PixelGrid RandomGrid(unsigned seed) {
    std::mt19937 rng(seed);
    PixelGrid grid{};
    for (auto& row : grid)
        for (auto& v : row) v = static_cast<std::uint8_t>(rng() % 16);
    return grid;
}

inline std::vector<std::uint8_t> IconBytes(const PixelGrid& grid) {
    const auto icon = EncodeIcon(grid);
    return {icon.begin(), icon.end()};
}

inline std::string GridText(const PixelGrid& grid) {
    std::string text;
    for (const auto& row : grid) {
        for (auto v : row) text.push_back("0123456789ABCDEF"[v]);
        text.push_back('\n');
    }
    return text;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The image file to-ktp writes beside an icon named name.
inline std::string OutputPathFor(const std::string& name) {
    return name.substr(0, name.find_last_of('.')) + ".ktp";
}

// Names of the directory's entries, hidden ones included, sorted.
inline std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace ktpico_test
