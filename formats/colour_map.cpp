/*
 * Resamples RGBA pictures by area and turns pictures of GridSize by GridSize pixels into grids of
 * palette indices. Both steps blend transparency over black, so a scaled picture is opaque and
 * blending it again in the mapping changes nothing. The mapping first gathers the distinct colours
 * in a hash table and remembers each pixel's slot. Palette matching then runs once per colour
 * instead of once per pixel, and the same table decides between exact matches, dithering and
 * nearest colours.
 */
#include "formats/colour_map.h"

#include "formats/colours.h"
#include "private/distinct_colours.h"
#include "private/dither.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Adding 127 before the division rounds to nearest: v = 200 with a = 128 gives 25727 / 255 = 100.
// Alpha 255 returns v unchanged and alpha 0 gives 0.
Rgb OverBlack(const std::uint8_t* px) {
    auto blend = [a = px[3]](std::uint8_t v) { return static_cast<std::uint8_t>((v * a + 127) / 255); };
    return {blend(px[0]), blend(px[1]), blend(px[2])};
}

std::uint32_t Key(Rgb c) {
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// A whole number of source pixels to each output pixel, every one covered fully: integer sums, rounded
// as the general case rounds them (half away from zero), for what most large icons need.
void ScaleByWholeFactor(const RgbaPicture& source, RgbaPicture& out) {
    const int kx = source.width / out.width, ky = source.height / out.height;
    const std::uint32_t n = static_cast<std::uint32_t>(kx * ky);
    // One output row of running totals, three channels per pixel, cleared for each output row and
    // filled by ky source rows.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(out.width) * 3, 0);
    for (int oy = 0; oy < out.height; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = oy * ky; y < (oy + 1) * ky; ++y) {
            const std::uint8_t* px = &source.rgba[static_cast<std::size_t>(y) * source.width * 4];
            for (int ox = 0; ox < out.width; ++ox) {
                // Every pixel blended, without a test of its alpha: the blend leaves an opaque one as it
                // is and makes a clear one black, and a branch on alpha went wrong at every edge. The
                // sums are local, which the bytes read cannot alias.
                std::uint32_t r = 0, g = 0, b = 0;
                for (int x = 0; x < kx; ++x, px += 4) {
                    const Rgb c = OverBlack(px);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
                std::uint32_t* sum = &sums[static_cast<std::size_t>(ox) * 3];
                sum[0] += r;
                sum[1] += g;
                sum[2] += b;
            }
        }
        std::uint8_t* px = &out.rgba[static_cast<std::size_t>(oy) * out.width * 4];
        for (int ox = 0; ox < out.width; ++ox, px += 4) {
            // Adding half the divisor in doubled integers rounds halves up: a sum of 10 over n = 4
            // gives (20 + 4) / 8 = 3.
            for (int c = 0; c < 3; ++c)
                px[c] =
                    static_cast<std::uint8_t>((2 * sums[static_cast<std::size_t>(ox) * 3 + c] + n) / (2 * n));
            px[3] = 255;
        }
    }
}

} // namespace

// Width and height must be positive, since both are divisors here. Enlarging falls through to the
// general case, because a smaller source size leaves a remainder.
RgbaPicture ScaleByArea(const RgbaPicture& source, int width, int height) {
    RgbaPicture out;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (source.width % width == 0 && source.height % height == 0) {
        ScaleByWholeFactor(source, out);
        return out;
    }
    // Source pixel s covers [s, s + 1); output pixel o covers [o * scale, (o + 1) * scale).
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    std::vector<double> sums(static_cast<std::size_t>(width) * height * 3, 0.0);
    // Length of source pixel s inside [from, to), or 0 without overlap. From 48 to 32 pixels the
    // scale is 1.5, so output 1 spans [1.5, 3) and takes 0.5 of source 1 and all of source 2.
    auto cover = [](double from, double to, int s) {
        return std::max(0.0, std::min(to, s + 1.0) - std::max(from, static_cast<double>(s)));
    };
    for (int oy = 0; oy < height; ++oy) {
        const double y0 = oy * sy, y1 = (oy + 1) * sy;
        for (int ox = 0; ox < width; ++ox) {
            const double x0 = ox * sx, x1 = (ox + 1) * sx;
            double sum[3] = {0, 0, 0};
            // Truncation finds the first row touched and the ceiling ends after the last; the
            // minimum stops a y1 rounded just above the height from reading past the picture.
            for (int y = static_cast<int>(y0); y < std::min(source.height, static_cast<int>(std::ceil(y1)));
                 ++y) {
                const double wy = cover(y0, y1, y);
                for (int x = static_cast<int>(x0);
                     x < std::min(source.width, static_cast<int>(std::ceil(x1))); ++x) {
                    const double w = wy * cover(x0, x1, x);
                    const Rgb c =
                        OverBlack(&source.rgba[(static_cast<std::size_t>(y) * source.width + x) * 4]);
                    sum[0] += w * c.r;
                    sum[1] += w * c.g;
                    sum[2] += w * c.b;
                }
            }
            std::uint8_t* px = &out.rgba[(static_cast<std::size_t>(oy) * width + ox) * 4];
            // The weights of one output pixel add up to sx * sy, so this division makes the sum a
            // mean.
            for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(std::lround(sum[c] / (sx * sy)));
            px[3] = 255;
        }
    }
    return out;
}

// Open addressing with linear probing. The table must have room for every distinct colour, because
// a probe ends only at a match or an empty slot.
DistinctColours FindDistinctColours(const std::vector<Rgb>& colours) {
    DistinctColours distinct;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Key 0 marks an empty slot, so keys are shifted by one to keep black, packed as 0,
        // distinguishable.
        const std::uint32_t key = Key(colours[i]) + 1;
        std::size_t slot = (key * 2654435761u) % DistinctSlots;
        while (distinct.keys[slot] != 0 && distinct.keys[slot] != key) slot = (slot + 1) % DistinctSlots;
        // Recorded before the duplicate test, so repeated colours get their slot too while count
        // rises only for new ones.
        distinct.slotOf[i] = static_cast<std::uint16_t>(slot);
        if (distinct.keys[slot] == key) continue;
        distinct.keys[slot] = key;
        ++distinct.count;
    }
    return distinct;
}

// Undoes the shift by one, so the slot must be filled: an empty one would wrap round and read as
// white.
Rgb ColourInSlot(const DistinctColours& distinct, std::size_t slot) {
    const std::uint32_t key = distinct.keys[slot] - 1;
    return {static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
            static_cast<std::uint8_t>(key)};
}

// The picture must hold at least GridSize * GridSize pixels, in rows of GridSize; its own width
// and height are not consulted.
PixelGrid MapToGrid(const RgbaPicture& picture, bool dither) {
    std::vector<Rgb> colours(static_cast<std::size_t>(GridSize) * GridSize);
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = OverBlack(&picture.rgba[i * 4]);
    const DistinctColours distinct = FindDistinctColours(colours);
    // Each flag survives only if that table contains every distinct colour exactly; a single stray
    // colour clears it.
    bool allIcon = true, allClassic = true;
    for (std::size_t slot = 0; slot < DistinctSlots; ++slot) {
        if (distinct.keys[slot] == 0) continue;
        const Rgb c = ColourInSlot(distinct, slot);
        allIcon = allIcon && IndexIn(IconPaletteColours, c) >= 0;
        allClassic = allClassic && IndexIn(ClassicColours, c) >= 0;
    }
    // Pictures with 16 distinct colours or fewer are never dithered, nor are those that match one
    // table completely.
    if (dither && !allIcon && !allClassic && distinct.count > 16) return Dithered(colours, distinct);
    // The palettes share black, white and the colours of 0x00 and 0xFF, and both give them one index.
    std::array<std::uint8_t, DistinctSlots> indexOf{};
    for (std::size_t slot = 0; slot < DistinctSlots; ++slot) {
        if (distinct.keys[slot] == 0) continue;
        const Rgb c = ColourInSlot(distinct, slot);
        // A position in the icon table is the index itself, while a classic position goes through
        // ClassicRoles. The icon table wins when both match.
        if (allIcon)
            indexOf[slot] = static_cast<std::uint8_t>(IndexIn(IconPaletteColours, c));
        else if (allClassic)
            indexOf[slot] = ClassicRoles[static_cast<std::size_t>(IndexIn(ClassicColours, c))];
        else
            indexOf[slot] = NearestScreenColour(c);
    }
    PixelGrid grid{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        grid[i / GridSize][i % GridSize] = indexOf[distinct.slotOf[i]];
    return grid;
}
