#include "formats/colours.h"

#include "private/screen_colour_cells.h"
#include "private/steady_maths.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace {

constexpr float Linear(std::uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f
                         : static_cast<float>(steady::Pow(static_cast<double>((c + 0.055f) / 1.055f), 2.4f));
}

constexpr std::array<float, 256> LinearTable = [] {
    std::array<float, 256> t{};
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = Linear(static_cast<std::uint8_t>(v));
    return t;
}();

float LabF(float t) {
    constexpr float d = 6.0f / 29.0f;
    return t > d * d * d ? steady::CubeRootFloat(t) : t / (3 * d * d) + 4.0f / 29.0f;
}

constexpr double Pi = 3.14159265358979323846;
double Radians(double degrees) {
    return degrees * Pi / 180;
}

// The hue angle in degrees, 0 to 360.
double Hue(double a, double b) {
    if (a == 0 && b == 0) return 0;
    const double h = steady::Atan2(b, a) * 180 / Pi;
    return h < 0 ? h + 360 : h;
}

// CIEDE2000: plain CIELAB distance makes a saturated blue nearer to grey than to any blue, because it
// weighs chroma as much as lightness; this difference weighs them as people see them.
double Difference(const Lab& x, const Lab& y) {
    const double c1 = steady::Hypot(x.a, x.b), c2 = steady::Hypot(y.a, y.b);
    const double cMean7 = steady::PowInt((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + 6103515625.0)));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = steady::Hypot(a1, x.b), cp2 = steady::Hypot(a2, y.b);
    const double h1 = Hue(a1, x.b), h2 = Hue(a2, y.b);
    double dh = 0;
    if (cp1 * cp2 != 0) dh = h2 - h1 > 180 ? h2 - h1 - 360 : (h2 - h1 < -180 ? h2 - h1 + 360 : h2 - h1);
    const double dL = y.l - x.l, dC = cp2 - cp1;
    const double dH = 2 * std::sqrt(cp1 * cp2) * steady::Sin(Radians(dh / 2));
    const double lMean = (x.l + y.l) / 2, cpMean = (cp1 + cp2) / 2;
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0)
        hMean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2
                                         : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    const double t = 1 - 0.17 * steady::Cos(Radians(hMean - 30)) + 0.24 * steady::Cos(Radians(2 * hMean)) +
                     0.32 * steady::Cos(Radians(3 * hMean + 6)) - 0.20 * steady::Cos(Radians(4 * hMean - 63));
    const double theta = 30 * steady::Exp(-steady::PowInt((hMean - 275) / 25, 2));
    const double cpMean7 = steady::PowInt(cpMean, 7);
    const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + 6103515625.0));
    const double sl = 1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -steady::Sin(Radians(2 * theta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// A lower bound of Difference(x, y): its lightness term |dL| / SL alone (the rotation term takes at most
// 0.87 of the chroma and hue terms). Compare it with a margin for the last-place roundings between them.
double LightnessBound(const Lab& x, const Lab& y) {
    const double lMean = (x.l + y.l) / 2.0;
    const double sl = 1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
    const double dL = static_cast<double>(y.l) - x.l;
    return (dL < 0 ? -dL : dL) / sl;
}

std::array<Lab, 16> ScreenLabs() {
    std::array<Lab, 16> labs{};
    for (std::size_t i = 0; i < 16; ++i) labs[i] = LabOf(ScreenColours[i]);
    return labs;
}

// The nearest screen colour, the lowest index among equals. The colours are tried in the order of their
// lightness bound, and those whose bound is past the best found are never computed.
std::uint8_t Nearest(const Lab& lab, std::uint16_t candidates) {
    static const std::array<Lab, 16> screen = ScreenLabs();
    std::array<std::pair<double, int>, 16> order{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if ((candidates >> i & 1) == 0) continue;
        order[count++] = {LightnessBound(lab, screen[i]), static_cast<int>(i)};
    }
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count));
    int best = 0;
    double bestDistance = INFINITY;
    for (std::size_t k = 0; k < count; ++k) {
        const auto [bound, i] = order[k];
        // The margin covers the last-place roundings between the bound and the difference.
        if (bound > bestDistance * (1 + 1e-9)) break;
        const double d = Difference(lab, screen[static_cast<std::size_t>(i)]);
        if (d < bestDistance || (d == bestDistance && i < best)) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Colours already chosen, one slot each by a hash of the colour: an entry holds the colour in its top
// 24 bits, then a bit that says the slot is filled, then the index. Each entry is one atomic word, so
// jobs on other threads read a whole entry or none; a lost store only costs a recomputation.
constexpr int CacheBits = 15;
std::array<std::atomic<std::uint32_t>, std::size_t{1} << CacheBits> Chosen{};

} // namespace

int IndexIn(const ColourTable& table, Rgb c) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == c) return static_cast<int>(i);
    return -1;
}

Lab LabOf(Rgb c) {
    const float r = LinearTable[c.r], g = LinearTable[c.g], b = LinearTable[c.b];
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

std::uint8_t NearestScreenColour(Rgb c) {
    const std::uint32_t key =
        static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    auto& slot = Chosen[(key * 2654435761u) >> (32 - CacheBits)];
    const std::uint32_t entry = slot.load(std::memory_order_relaxed);
    if ((entry & 0x10) != 0 && entry >> 8 == key) return static_cast<std::uint8_t>(entry & 0x0F);
    // Only the screen colours that some colour of c's block chooses can be nearest to c.
    const std::uint16_t cell = ScreenColourCells[(c.r >> 4) << 8 | (c.g >> 4) << 4 | c.b >> 4];
    const std::uint8_t index =
        (cell & (cell - 1)) == 0 ? static_cast<std::uint8_t>(__builtin_ctz(cell)) : Nearest(LabOf(c), cell);
    slot.store(key << 8 | 0x10 | index, std::memory_order_relaxed);
    return index;
}

std::uint8_t NearestAmong(Rgb c, std::uint16_t candidates) {
    return Nearest(LabOf(c), candidates);
}

double ColourDifference(Rgb x, Rgb y) {
    return Difference(LabOf(x), LabOf(y));
}

std::uint16_t ScreenColoursWithin(Rgb c, double margin) {
    static const std::array<Lab, 16> screen = ScreenLabs();
    const Lab lab = LabOf(c);
    const double limit = Difference(lab, screen[NearestScreenColour(c)]) + margin;
    std::uint16_t within = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        // The lightness bound alone rules most colours out.
        if (LightnessBound(lab, screen[i]) > limit * (1 + 1e-9)) continue;
        if (Difference(lab, screen[i]) <= limit) within = static_cast<std::uint16_t>(within | 1u << i);
    }
    return within;
}
