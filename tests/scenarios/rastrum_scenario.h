#pragma once
// RASTRUM's own values for the scenarios both programs share, the scripts that reach its menu and its
// commands, icon fixtures, the refusal tone and the pixel rules of its screens.
#include "scenario_support.h"
#include "test_system.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace rastrum_scenario {

using namespace scenario_support;

// A command starts 700 ms after the press on its button; 1.5 s after the click a command that asks
// nothing (SAVE, even with its refusal tone) is over.
inline constexpr Program Rastrum{"rastrum", 1500};

inline ProcessResult RunRastrum(const std::string& script, const fs::path& cwd,
                                const std::vector<std::string>& options = {}) {
    return Run(Rastrum, script, cwd, options);
}

// The title screen's buttons, inside the cursor band 85..550 x 305..325.
inline constexpr Point Help{110, 315}, Start{525, 315};
// The menu's buttons at home position.
inline constexpr Point Load = HomeMenu.topLeft, Save = HomeMenu.topRight, Chdir = HomeMenu.middleLeft,
                       Files = HomeMenu.middleRight, Move = HomeMenu.bottomLeft, Exit = HomeMenu.bottomRight;

// Ends the prompt: the button is held over more than one whole pass, so a pass start sees it.
inline constexpr const char* EndPrompt = "wait 300\npress left\nwait 500\nrelease left\nwait 100\n";

// From the start of a run to the first menu pass, through START.
inline std::string ToMenu() {
    std::ostringstream s;
    s << EndPrompt << "move " << Start.x << " " << Start.y << "\nclick left 50\nwait 1000\n";
    return s.str();
}

// Choose a button of a menu whose origin is (ox, oy).
inline std::string Choose(Point button, int ox = 0, int oy = 0) {
    return ChooseOn(Rastrum, button, ox, oy);
}

// Types a line into a text entry and ends it; the field takes one key per 300 ms blink.
inline std::string Enter(const std::string& text) {
    std::ostringstream s;
    if (!text.empty()) s << "type " << text << "\n";
    s << "key enter\nwait " << 300 * (text.size() + 2) << "\n";
    return s.str();
}

// LOAD of a name, with time for the dump to be drawn.
inline std::string LoadName(const std::string& name) {
    return Choose(Load) + Enter(name) + "wait 5000\n";
}

// Every tone of the output is the refusal: 500 Hz, silenced 500 ms later.
inline void ExpectRefusals(const std::string& out, std::size_t count) {
    const auto events = Events(out);
    std::size_t tones = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].what != "tone") continue;
        ++tones;
        EXPECT_EQ(events[i].value, 500);
        ASSERT_LT(i + 1, events.size());
        EXPECT_EQ(events[i + 1].what, "silence");
        EXPECT_EQ(events[i + 1].time - events[i].time, 500);
    }
    EXPECT_EQ(tones, count) << out;
}

// Pictures.
inline PixelGrid Pattern() {
    PixelGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) grid[y][x] = static_cast<std::uint8_t>((x + 3 * y) % 16);
    grid[0][0] = 4; // the pair 0x4C: red left, light red right
    grid[0][1] = 12;
    return grid;
}

// Pixel rules.

// The menu window at its home position: the blue title bar and the light grey face of LOAD.
inline bool MenuAtHome(const Shot& shot) {
    return shot.At(106, 108) == 1 && shot.At(161, 130) == 7;
}
inline PixelGrid IconBoxOf(const Shot& shot) {
    return GridAt(shot, 591, 11);
}

// Text of n characters in the 8 x 8 font with its shadow copy one pixel right: the rightmost pixel of
// the coloured copy lies in the last character's cell.
inline void ExpectTextWidth(const Shot& shot, int colour, int x, int y, std::size_t n, int x2) {
    const auto right = RightmostOf(shot, colour, x, y, x2, y + 8);
    ASSERT_TRUE(right.has_value()) << "no text at " << x << "," << y;
    EXPECT_GT(*right, x + 8 * static_cast<int>(n - 1)) << "at " << x << "," << y;
    EXPECT_LE(*right, x + 8 * static_cast<int>(n)) << "at " << x << "," << y;
}

// The byte dump: where the value of file position i (1 to 766) is printed.
inline Point DumpCell(int position) {
    const int j = position - 1;
    return {8 + 30 * (j % 21), 65 + 11 * (j / 21) + (position >= 127 ? 6 : 0)};
}
// A printed value covers its black copy and the coloured copy a pixel lower and to the right.
inline std::vector<int> DumpPatch(const Shot& shot, int position) {
    const Point c = DumpCell(position);
    return Patch(shot, c.x, c.y, c.x + 24, c.y + 8);
}

// The current directory as the program reports it: "C:\TMP\KTP-TEST-1".
inline std::string DosPath(const fs::path& dir) {
    return testing_support::DosFormOf(fs::canonical(dir));
}

} // namespace rastrum_scenario
