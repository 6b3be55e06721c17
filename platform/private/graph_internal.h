#pragma once
// What the graph units share: the video memory, the drawing state and the bookkeeping that every
// graphics call ends with. Not for use outside platform/graph*.cpp.
#include "platform/graph.h"

#include <array>
#include <cstdint>
#include <span>

// The whole graphics device: video memory, the mode and the library's drawing state.
struct GraphState {
    std::array<std::uint8_t, ScreenWidth * ScreenHeight> video{};
    std::uint64_t videoGeneration = 0; // bumped on every change of video memory
    bool adapterPresent = true;
    bool active = false; // graphics mode is on
    std::uint8_t colour = 15;
    int fillPattern = SolidFill;
    std::uint8_t fillColour = 15;
    bool smallFontRegistered = false;
    int textFont = DefaultFont;
    int textSize = 1;
};
inline GraphState& Graph() {
    static GraphState state;
    return state;
}

// Ends the program with the library's message when graphics mode is not on.
void GraphRequireActive();
// The one call's end: bumps the video generation when pixels were set and charges the clock.
void GraphFinishCall(std::int64_t pixelsSet);

inline bool GraphOnScreen(long long x, long long y) {
    return x >= 0 && y >= 0 && x < ScreenWidth && y < ScreenHeight;
}

// A one-pixel solid line, both ends included, clipped to the screen; returns the pixels set.
std::int64_t GraphDrawLine(long long x1, long long y1, long long x2, long long y2, std::uint8_t colour);
