#include "colours.h"

#include <cmath>

namespace {

float Linear(std::uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LabF(float t) {
    constexpr float d = 6.0f / 29.0f;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0f / 29.0f;
}

std::array<Lab, 16> ScreenLabs() {
    std::array<Lab, 16> labs{};
    for (std::size_t i = 0; i < 16; ++i) labs[i] = LabOf(ScreenColours[i]);
    return labs;
}

} // namespace

int IndexIn(const ColourTable& table, Rgb c) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == c) return static_cast<int>(i);
    return -1;
}

Lab LabOf(Rgb c) {
    const float r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

std::uint8_t NearestScreenColour(Rgb c) {
    static const std::array<Lab, 16> screen = ScreenLabs();
    const Lab lab = LabOf(c);
    std::uint8_t best = 0;
    float bestDistance = INFINITY;
    for (std::size_t i = 0; i < 16; ++i) {
        const float dl = lab.l - screen[i].l, da = lab.a - screen[i].a, db = lab.b - screen[i].b;
        const float d = dl * dl + da * da + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}
