#pragma once
// What the scenarios of both programs share: the events of the replay output, icon fixtures, counting
// and cutting pixels of a shot, finding a file as DOS does, a disk that can be full, and the check that
// the fixed texts of the screens draw each character alike.
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenario_support {

namespace fs = std::filesystem;
using testing_support::FillUp;
using testing_support::LoadShot;
using testing_support::ProcessResult;
using testing_support::ReadBytes;
using testing_support::RunReplay;
using testing_support::Shot;
using testing_support::SmallDisk;
using testing_support::TempDir;
using testing_support::WriteBytes;

struct Point {
    int x, y;
};

// One event line of the replay output: "T tone HZ", "T silence", "T exit N".
struct Event {
    long long time = 0;
    std::string what;
    long long value = 0;
};
inline std::vector<Event> Events(const std::string& out) {
    std::vector<Event> events;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Event event;
        if (!(words >> event.time >> event.what)) continue;
        if (event.what != "tone" && event.what != "silence" && event.what != "exit") continue;
        words >> event.value;
        events.push_back(event);
    }
    return events;
}
inline std::vector<Event> Tones(const std::string& out) {
    std::vector<Event> tones;
    for (const Event& event : Events(out))
        if (event.what == "tone") tones.push_back(event);
    return tones;
}

inline std::vector<std::uint8_t> IconBytes(const PixelGrid& grid) {
    const auto icon = EncodeIcon(grid);
    return {icon.begin(), icon.end()};
}

inline int CountColour(const Shot& shot, int colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += shot.At(x, y) == colour;
    return n;
}

// One pixel of a shot, and what it proves about the screen when it has that colour.
struct Probe {
    int x, y, colour;
    const char* proves;
};

// An area of a shot (corners included) holding at least so many pixels of a colour: text or a
// pattern whose every pixel is not the point.
struct Area {
    int x1, y1, x2, y2, colour, atLeast;
    const char* proves;
};

inline bool Shows(const Shot& s, std::span<const Probe> probes) {
    return std::all_of(probes.begin(), probes.end(),
                       [&s](const Probe& p) { return s.At(p.x, p.y) == p.colour; });
}

inline void ExpectShows(const Shot& s, std::span<const Probe> probes, const std::string& context = {}) {
    for (const Probe& p : probes)
        EXPECT_EQ(s.At(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << "): " << p.proves << context;
}

inline void ExpectShows(const Shot& s, std::span<const Area> areas, const std::string& context = {}) {
    for (const Area& p : areas)
        EXPECT_GE(CountColour(s, p.colour, p.x1, p.y1, p.x2, p.y2), p.atLeast)
            << "(" << p.x1 << ", " << p.y1 << ") to (" << p.x2 << ", " << p.y2 << "): " << p.proves
            << context;
}

// The 32 x 32 picture at (x, y) of a shot.
inline PixelGrid GridAt(const Shot& shot, int x, int y) {
    PixelGrid grid{};
    for (int j = 0; j < GridSize; ++j)
        for (int i = 0; i < GridSize; ++i) grid[j][i] = static_cast<std::uint8_t>(shot.At(x + i, y + j));
    return grid;
}

// A file of the directory whose name matches without regard to case, as DOS matches.
inline std::optional<fs::path> FindFile(const fs::path& dir, const std::string& name) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    for (const auto& entry : fs::directory_iterator(dir))
        if (lower(entry.path().filename().string()) == lower(name)) return entry.path();
    return std::nullopt;
}

// A text drawn with the shadow text: its place, characters, advance, size and two colours.
struct PlacedText {
    int x, y;
    std::string_view text;
    int advance, size, first, second;
};
using ScreenTexts = std::vector<std::pair<const char*, std::vector<PlacedText>>>;

// Each character cell as a pattern of the text's two colours (1 first, 2 second, 0 anything else), over
// the columns and rows that belong to that character alone.
inline void CollectCells(const Shot& shot, const PlacedText& t,
                         std::map<std::pair<char, int>, std::vector<int>>& cells) {
    const int cell = 8 * std::max(t.size, 1);
    for (std::size_t j = 0; j < t.text.size(); ++j) {
        const int x = t.x + t.advance * static_cast<int>(j);
        std::vector<int> pattern;
        for (int y = t.y + 1; y <= t.y + cell; ++y)
            for (int i = x + 1; i < x + cell; ++i) {
                const int colour = shot.At(i, y);
                pattern.push_back(colour == t.second ? 2 : colour == t.first ? 1 : 0);
            }
        const auto [known, fresh] = cells.emplace(std::pair{t.text[j], t.size}, pattern);
        if (!fresh) {
            EXPECT_EQ(known->second, pattern) << "'" << t.text[j] << "' of \"" << t.text << "\"";
        }
    }
}

// Over the shots of dir named in screens: the same character at the same size looks the same wherever it
// stands, and different characters differ.
inline void ExpectCharactersAlike(const fs::path& dir, const ScreenTexts& screens) {
    std::map<std::pair<char, int>, std::vector<int>> cells;
    for (const auto& [name, texts] : screens) {
        SCOPED_TRACE(name);
        const Shot shot = LoadShot(dir / name);
        for (const PlacedText& t : texts) CollectCells(shot, t, cells);
    }
    for (auto a = cells.begin(); a != cells.end(); ++a)
        for (auto b = std::next(a); b != cells.end(); ++b)
            if (a->first.second == b->first.second) {
                EXPECT_NE(a->second, b->second)
                    << "'" << a->first.first << "' and '" << b->first.first << "'";
            }
}

// ---- Both programs: the same mechanisms, each program passing its own values.

// What differs between the programs where their scenarios do the same thing.
struct Program {
    const char* name;   // as replay names it
    int chooseSettleMs; // after a click on a menu button, until the scenario may go on
};

inline ProcessResult Run(const Program& program, const std::string& script, const fs::path& cwd,
                         const std::vector<std::string>& options = {}) {
    return RunReplay(program.name, script, cwd, options);
}

// Both programs' menus have six buttons in three rows of two; at home position, the centres of their
// hit rectangles.
struct SixButtons {
    Point topLeft, topRight, middleLeft, middleRight, bottomLeft, bottomRight;
};
inline constexpr SixButtons HomeMenu{{135, 135}, {200, 135}, {135, 170}, {200, 170}, {135, 205}, {200, 205}};

// Choose a button of a menu whose origin is (ox, oy).
inline std::string ChooseOn(const Program& program, Point button, int ox = 0, int oy = 0) {
    std::ostringstream s;
    s << "move " << button.x + ox << " " << button.y + oy << "\nclick left 50\nwait "
      << program.chooseSettleMs << "\n";
    return s.str();
}

// ---- Pixel rules any screen uses.

// The smallest rectangle that holds every pixel of a colour in a region.
struct Box {
    int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
};
inline Box BoxOf(const Shot& shot, int colour, int x1, int y1, int x2, int y2) {
    Box box;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (shot.At(x, y) == colour) {
                box.x1 = std::min(box.x1, x), box.y1 = std::min(box.y1, y);
                box.x2 = std::max(box.x2, x), box.y2 = std::max(box.y2, y);
            }
    return box;
}

inline std::set<int> ColoursIn(const Shot& shot, int x1, int y1, int x2, int y2) {
    std::set<int> colours;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) colours.insert(shot.At(x, y));
    return colours;
}

// The rightmost column of the region holding a pixel of that colour, or nullopt.
inline std::optional<int> RightmostOf(const Shot& shot, int colour, int x1, int y1, int x2, int y2) {
    std::optional<int> found;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (shot.At(x, y) == colour && (!found || x > *found)) found = x;
    return found;
}

// A region of a shot, row by row, for comparing two places that must show the same thing.
inline std::vector<int> Patch(const Shot& shot, int x1, int y1, int x2, int y2) {
    std::vector<int> patch;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) patch.push_back(shot.At(x, y));
    return patch;
}

inline bool SameImage(const Shot& a, const Shot& b) {
    return a.index == b.index;
}

inline bool SameRegion(const Shot& a, const Shot& b, int x1, int y1, int x2, int y2) {
    return Patch(a, x1, y1, x2, y2) == Patch(b, x1, y1, x2, y2);
}

// The files a scenario left, apart from its script and its shots.
inline std::vector<std::string> VisibleFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto name = entry.path().filename().string();
        if (name.front() != '.' && entry.path().extension() != ".png") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace scenario_support
