#pragma once
// TEGELZET's own values for the scenarios both programs share, its picture fixtures and the pixel
// rules of its screens.
#include "scenario_support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tegelzet_scenario {

using namespace scenario_support;

// A command has begun a second after its button is clicked.
inline constexpr Program Tegelzet{"tegelzet", 1000};

inline ProcessResult RunTegelzet(const std::string& script, const fs::path& cwd,
                                 const std::vector<std::string>& options = {}) {
    return Run(Tegelzet, script, cwd, options);
}

// The menu's buttons at home position.
inline constexpr Point View = HomeMenu.topLeft, Save = HomeMenu.topRight, Chdir = HomeMenu.middleLeft,
                       Info = HomeMenu.middleRight, Move = HomeMenu.bottomLeft, Exit = HomeMenu.bottomRight;

// The menu is waiting by then at the start of a run.
inline constexpr const char* StartUp = "wait 1000\n";

// Choose a button of a menu whose origin is (ox, oy); the command has begun when this returns.
inline std::string Choose(Point button, int ox = 0, int oy = 0) {
    return ChooseOn(Tegelzet, button, ox, oy);
}

// Pictures.
inline PixelGrid Diagonals(int shift = 0) {
    PixelGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) grid[y][x] = static_cast<std::uint8_t>((x + 2 * y + shift) % 16);
    return grid;
}
inline void WriteKtp(const fs::path& file, const PixelGrid& grid) {
    testing_support::WriteBytes(file, PackImageFile(grid));
}

// The screens' background: fill pattern 9 in dark grey from the screen origin.
inline int Pattern9(int x, int y) {
    const int bits = (y % 2 == 0) ? 0xCC : 0x33;
    return (bits >> (7 - x % 8)) & 1 ? 8 : 0;
}

// The hand cursor: screen mask rows, then cursor mask rows; hot spot column 1, row 0.
inline constexpr std::array<std::uint16_t, 32> Hand{
    0xF3FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE07F, 0xC00F, 0x8001, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x8000, 0xC001, 0xE001, 0x0000, 0x0C00, 0x0C00, 0x0C00, 0x0C00, 0x0C00,
    0x0D80, 0x2DB0, 0x6DB6, 0x6DB6, 0x6DB6, 0x7FFE, 0x7FFE, 0x3FFE, 0x1FFC, 0x0000};

// Whether a screen shows the hand with its hot spot at (x, y) over the video memory of a shot.
inline bool ShowsHand(const Shot& screen, const Shot& memory, int x, int y) {
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column) {
            const int sx = x - 1 + column, sy = y + row;
            if (sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
            const int bit = 15 - column;
            const int screenMask = (Hand[row] >> bit) & 1 ? 15 : 0;
            const int cursorMask = (Hand[16 + row] >> bit) & 1 ? 15 : 0;
            if (screen.At(sx, sy) != ((memory.At(sx, sy) & screenMask) ^ cursorMask)) return false;
        }
    return true;
}

} // namespace tegelzet_scenario
