#pragma once
// Small helpers for the screen kit tests: a fresh machine in graphics mode and pixel probes.
#include "hosts/replay/host_replay.h"
#include "platform/graph.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

namespace kit_test {

using Pixel = std::pair<int, int>;

// A fresh headless machine with the screen in graphics mode and cleared.
inline void StartScreen(const ReplayOptions& options = {}) {
    ReplaySetUp(options);
    RegisterBGIdriver();
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    ClearViewPort();
    SetTextStyle(DefaultFont, HorizDir, 0);
}

// The pixels of colour in the rectangle.
inline std::set<Pixel> PixelsOf(int colour, int x1, int y1, int x2, int y2) {
    std::set<Pixel> found;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (GetPixel(x, y) == colour) found.insert({x, y});
    return found;
}

// The pixels that OutTextXY sets for text at (x, y) in the current text style, found on a cleared screen,
// which is left cleared.
inline std::set<Pixel> TextPixels(int x, int y, std::string_view text) {
    ClearViewPort();
    SetColor(15);
    OutTextXY(x, y, text);
    // Cells are at most 32 pixels (size 4); look a little wider than that.
    const int width = 40 * static_cast<int>(text.size());
    auto pixels = PixelsOf(15, std::max(0, x - 4), std::max(0, y - 4), std::min(ScreenWidth - 1, x + width),
                           std::min(ScreenHeight - 1, y + 40));
    ClearViewPort();
    return pixels;
}

// The colour the library draws with now, found by drawing one pixel at (x, y).
inline int CurrentColourAt(int x, int y) {
    Line(x, y, x, y);
    return GetPixel(x, y);
}

} // namespace kit_test
