#pragma once
// What the graph units share: the video memory, the drawing state and the bookkeeping that every
// graphics call ends with. Not for use outside platform/graph*.cpp.
#include <cstdint>
#include <span>

// Ends the program with the library's message when graphics mode is not on.
void GraphRequireActive();
// The one call's end: bumps the video generation when pixels were set and charges the clock.
void GraphFinishCall(std::int64_t pixelsSet);

std::span<std::uint8_t> GraphVideo();
std::uint8_t GraphCurrentColour();

inline bool GraphOnScreen(long long x, long long y) {
    return x >= 0 && y >= 0 && x < 640 && y < 480;
}

// A one-pixel solid line, both ends included, clipped to the screen; returns the pixels set.
std::int64_t GraphDrawLine(long long x1, long long y1, long long x2, long long y2, std::uint8_t colour);

// The text style InitGraph starts with: the bitmap font at size 1.
void GraphResetTextStyle();
