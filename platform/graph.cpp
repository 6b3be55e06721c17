#include "platform/host/graph.h"

#include "platform/host.h"
#include "platform/runtime.h"
#include "private/cost_model.h"
#include "private/graph_internal.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

std::uint8_t LowFourBits(int colour) {
    return static_cast<std::uint8_t>(colour & 15);
}

// One byte of the fill pattern for screen row y; bit 7 is the column with x mod 8 = 0.
std::uint8_t PatternRow(int pattern, int y) {
    switch (pattern) {
    case 0:
        return 0x00; // empty fill: the background colour
    case InterleaveFill:
        return (y & 1) == 0 ? 0xCC : 0x33;
    default:
        return 0xFF; // solid, and the patterns the programs never ask for
    }
}

} // namespace

void GraphRequireActive() {
    if (Graph().active) return;
    std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stdout);
    std::fflush(stdout);
    DosTerminate(1);
}

void GraphFinishCall(std::int64_t pixelsSet) {
    if (pixelsSet > 0) ++Graph().videoGeneration;
    ChargeGraphicsCall(pixelsSet);
}

std::int64_t GraphDrawLine(long long x1, long long y1, long long x2, long long y2, std::uint8_t colour) {
    // Bresenham's line in closed form: step k of the major axis puts the minor axis at the nearest
    // integer of k * minor / major, halves rounded up. That lets the major axis be cut to the screen
    // first, so a line far off the screen costs nothing.
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const unsigned long long adx =
        dx < 0 ? 0ull - static_cast<unsigned long long>(dx) : static_cast<unsigned long long>(dx);
    const unsigned long long ady =
        dy < 0 ? 0ull - static_cast<unsigned long long>(dy) : static_cast<unsigned long long>(dy);
    const long long sx = dx < 0 ? -1 : 1;
    const long long sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const unsigned long long major = xMajor ? adx : ady;
    const unsigned long long minor = xMajor ? ady : adx;
    const long long start = xMajor ? x1 : y1;
    const long long step = xMajor ? sx : sy;
    const long long limit = xMajor ? ScreenWidth : ScreenHeight;
    // Steps k with 0 <= start + step * k < limit.
    long long kFirst = step > 0 ? -start : start - (limit - 1);
    long long kLast = step > 0 ? limit - 1 - start : start;
    kFirst = std::max(kFirst, 0LL);
    kLast = std::min(kLast, static_cast<long long>(major));
    std::int64_t set = 0;
    std::array<std::uint8_t, ScreenWidth* ScreenHeight>& video = Graph().video;
    for (long long k = kFirst; k <= kLast; ++k) {
        // k and minor are at most 2^32, so their product fits in 64 unsigned bits.
        const unsigned long long product = static_cast<unsigned long long>(k) * minor;
        const unsigned long long nearest =
            major == 0 ? 0 : product / major + (2 * (product % major) >= major ? 1 : 0);
        const auto offset = static_cast<long long>(nearest);
        const long long x = xMajor ? x1 + sx * k : x1 + sx * offset;
        const long long y = xMajor ? y1 + sy * offset : y1 + sy * k;
        if (!GraphOnScreen(x, y)) continue;
        video[static_cast<std::size_t>(y * ScreenWidth + x)] = colour;
        ++set;
    }
    return set;
}

int RegisterBGIdriver() {
    return 0;
}

void InitGraph(int& driver, int& mode, std::string_view /*pathToDriver*/) {
    GraphState& g = Graph();
    if (!g.adapterPresent) return; // the first drawing call reports it
    driver = VGA;
    mode = VGAHi;
    g.active = true;
    g.colour = 15;
    g.fillPattern = SolidFill;
    g.fillColour = 15;
    g.textFont = DefaultFont;
    g.textSize = 1;
    g.video.fill(0);
    GraphFinishCall(ScreenWidth * ScreenHeight);
}

void CloseGraph() {
    if (!Graph().active) return;
    Graph().active = false;
    HostTextMode();
}

void GraphPowerOn(bool adapterPresent) {
    CloseGraph();
    // The generation keeps rising, so a host never takes the fresh screen for one it has shown.
    const std::uint64_t generation = Graph().videoGeneration + 1;
    Graph() = GraphState{.videoGeneration = generation, .adapterPresent = adapterPresent};
}
bool GraphActive() {
    return Graph().active;
}

void ClearViewPort() {
    GraphRequireActive();
    Graph().video.fill(0);
    GraphFinishCall(ScreenWidth * ScreenHeight);
}

void SetColor(int colour) {
    GraphRequireActive();
    Graph().colour = LowFourBits(colour);
    GraphFinishCall(0);
}

void Line(int x1, int y1, int x2, int y2) {
    GraphRequireActive();
    GraphFinishCall(GraphDrawLine(x1, y1, x2, y2, Graph().colour));
}

void Rectangle(int x1, int y1, int x2, int y2) {
    GraphRequireActive();
    std::int64_t set = GraphDrawLine(x1, y1, x2, y1, Graph().colour);
    set += GraphDrawLine(x2, y1, x2, y2, Graph().colour);
    set += GraphDrawLine(x2, y2, x1, y2, Graph().colour);
    set += GraphDrawLine(x1, y2, x1, y1, Graph().colour);
    GraphFinishCall(set);
}

void SetFillStyle(int pattern, int colour) {
    GraphRequireActive();
    Graph().fillPattern = pattern;
    Graph().fillColour = LowFourBits(colour);
    GraphFinishCall(0);
}

void Bar(int x1, int y1, int x2, int y2) {
    GraphRequireActive();
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), ScreenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), ScreenHeight - 1);
    if (left > right || top > bottom) {
        GraphFinishCall(0);
        return;
    }
    // The pattern is the same on every even row and on every odd row: make both once, copy them.
    GraphState& g = Graph();
    const std::uint8_t colour = g.fillColour;
    std::array<std::array<std::uint8_t, ScreenWidth>, 2> rows{};
    for (std::size_t parity = 0; parity < 2; ++parity) {
        const unsigned bits = PatternRow(g.fillPattern, static_cast<int>(parity));
        for (std::size_t x = 0; x < ScreenWidth; ++x)
            rows[parity][x] = ((bits << (x & 7)) & 0x80) != 0 ? colour : 0;
    }
    std::uint8_t* const video = g.video.data();
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* from = rows[static_cast<std::size_t>(y & 1)].data();
        std::copy(from + left, from + right + 1, video + static_cast<std::size_t>(y) * ScreenWidth + left);
    }
    GraphFinishCall(static_cast<std::int64_t>(right - left + 1) * (bottom - top + 1));
}

int GetPixel(int x, int y) {
    GraphRequireActive();
    GraphFinishCall(0);
    if (!GraphOnScreen(x, y)) return 0;
    return Graph().video[static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x)];
}

void PutPixel(int x, int y, int colour) {
    GraphRequireActive();
    if (!GraphOnScreen(x, y)) {
        GraphFinishCall(0);
        return;
    }
    Graph().video[static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x)] =
        LowFourBits(colour);
    GraphFinishCall(1);
}

std::span<const std::uint8_t> VideoMemory() {
    return Graph().video;
}
std::uint64_t VideoGeneration() {
    return Graph().videoGeneration;
}
