#include "formats/sized_icon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t DirectoryBytes = 6;
constexpr std::size_t EntryRecordBytes = 16;
constexpr std::size_t InfoHeaderBytes = 40;
// Below this an entry is a bitmap, which every reader of icons takes; at it a PNG, which today's
// systems expect for the largest entry and which keeps it small.
constexpr int PngEntrySize = 256;

// Both writers put the low byte first, as icon files need, and overwrite bytes in place, so out
// must already reach past the field.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, unsigned v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One bit a pixel, each row padded to a multiple of 4 bytes: side 48 gives 79 / 32 = 2 words, so 8
// bytes, not 6.
std::size_t MaskRowBytes(int side) {
    return static_cast<std::size_t>((side + 31) / 32) * 4;
}

// A bitmap entry: the info header with twice the height (the colour rows, then the mask), the pixels
// as blue, green, red, alpha and the mask with 1 for transparent, both bottom row first.
std::vector<std::uint8_t> BitmapEntry(const RgbaPicture& p) {
    // The picture must be square, as its width serves for its height too.
    const int side = p.width;
    const std::size_t pixelBytes = static_cast<std::size_t>(side) * side * 4;
    const std::size_t maskRow = MaskRowBytes(side);
    // The bytes start as 0, which leaves the header fields not written below at 0 and the mask
    // clear for visible pixels.
    std::vector<std::uint8_t> out(InfoHeaderBytes + pixelBytes + maskRow * side);
    Put32(out, 0, InfoHeaderBytes);
    Put32(out, 4, static_cast<std::uint32_t>(side));
    Put32(out, 8, static_cast<std::uint32_t>(2 * side));
    Put16(out, 12, 1);  // planes
    Put16(out, 14, 32); // bits a pixel
    Put32(out, 20, static_cast<std::uint32_t>(pixelBytes + maskRow * side));
    for (int row = 0; row < side; ++row) {
        const int y = side - 1 - row;
        for (int x = 0; x < side; ++x) {
            const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            const std::size_t at = InfoHeaderBytes + (static_cast<std::size_t>(row) * side + x) * 4;
            out[at] = px[2];
            out[at + 1] = px[1];
            out[at + 2] = px[0];
            out[at + 3] = px[3];
            // Only alpha 0 sets a mask bit, the leftmost pixel in the highest bit: x = 10 sets
            // 0x20 in the row's second byte.
            if (px[3] == 0)
                out[InfoHeaderBytes + pixelBytes + row * maskRow + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return out;
}

} // namespace

namespace {

void Put(RgbaPicture& p, int x, int y, Rgb c, bool clear) {
    std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    px[0] = clear ? 0 : c.r;
    px[1] = clear ? 0 : c.g;
    px[2] = clear ? 0 : c.b;
    px[3] = clear ? 0 : 255;
}

// Smaller than the grid, each new pixel is the mean of the area it covers, mapped back to the nearest of
// the colours: a line one pixel wide covers part of every new pixel along it and shows in each, where the
// pixel under each centre would miss it or break it. An area more than half see-through is see-through;
// otherwise the mean is of its opaque part, so a thin line over a see-through ground keeps its colour.
void ShrinkByArea(const PixelGrid& grid, RgbaPicture& p, const ColourTable& colours,
                  std::optional<std::uint8_t> transparent) {
    const int side = p.width;
    // In units of 1 / (GridSize * side) of the picture: source pixel s covers [s * side, (s + 1) * side),
    // new pixel o covers [o * GridSize, (o + 1) * GridSize).
    auto overlap = [side](int o, int s) {
        return std::max(0, std::min((o + 1) * GridSize, (s + 1) * side) - std::max(o * GridSize, s * side));
    };
    for (int oy = 0; oy < side; ++oy)
        for (int ox = 0; ox < side; ++ox) {
            long sum[3] = {0, 0, 0};
            long opaque = 0, clear = 0;
            for (int sy = oy * GridSize / side; sy < GridSize && sy * side < (oy + 1) * GridSize; ++sy)
                for (int sx = ox * GridSize / side; sx < GridSize && sx * side < (ox + 1) * GridSize; ++sx) {
                    const long w = static_cast<long>(overlap(oy, sy)) * overlap(ox, sx);
                    const std::uint8_t index = grid[sy][sx];
                    if (transparent && index == *transparent) {
                        clear += w;
                        continue;
                    }
                    opaque += w;
                    sum[0] += w * colours[index].r;
                    sum[1] += w * colours[index].g;
                    sum[2] += w * colours[index].b;
                }
            if (clear > opaque) {
                Put(p, ox, oy, {}, true);
                continue;
            }
            auto mean = [opaque](long v) {
                return static_cast<std::uint8_t>((2 * v + opaque) / (2 * opaque));
            };
            const Rgb want{mean(sum[0]), mean(sum[1]), mean(sum[2])};
            std::size_t best = 0;
            double bestDifference = INFINITY;
            for (std::size_t i = 0; i < colours.size(); ++i) {
                if (transparent && i == *transparent) continue; // a new pixel is see-through only as above
                const double d = ColourDifference(want, colours[i]);
                if (d < bestDifference) {
                    bestDifference = d;
                    best = i;
                }
            }
            Put(p, ox, oy, colours[best], false);
        }
}

} // namespace

RgbaPicture ScaledPicture(const PixelGrid& grid, int side, const ColourTable& colours,
                          std::optional<std::uint8_t> transparent) {
    RgbaPicture p{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
    if (side < GridSize) {
        ShrinkByArea(grid, p, colours, transparent);
        return p;
    }
    for (int y = 0; y < side; ++y) {
        const int sy = (2 * y + 1) * GridSize / (2 * side);
        for (int x = 0; x < side; ++x) {
            const std::uint8_t index = grid[sy][(2 * x + 1) * GridSize / (2 * side)];
            const bool clear = transparent && index == *transparent;
            Put(p, x, y, colours[index], clear);
        }
    }
    return p;
}

std::vector<std::uint8_t> EncodeSizedIcon(const PixelGrid& grid, std::span<const int> sizes,
                                          const ColourTable& colours,
                                          std::optional<std::uint8_t> transparent) {
    if (sizes.empty() || sizes.size() > 0xFFFF) return {};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] < SmallestEntrySize || sizes[i] > LargestEntrySize) return {};
        if (std::find(sizes.begin(), sizes.begin() + static_cast<long>(i), sizes[i]) !=
            sizes.begin() + static_cast<long>(i))
            return {};
    }
    std::vector<std::vector<std::uint8_t>> entries;
    for (const int side : sizes) {
        const RgbaPicture p = ScaledPicture(grid, side, colours, transparent);
        entries.push_back(side >= PngEntrySize ? EncodeRgbaPng(p) : BitmapEntry(p));
        if (entries.back().empty()) return {};
    }
    std::size_t total = DirectoryBytes + EntryRecordBytes * sizes.size();
    for (const auto& e : entries) total += e.size();
    std::vector<std::uint8_t> out(DirectoryBytes + EntryRecordBytes * sizes.size());
    out.reserve(total);
    Put16(out, 2, 1); // an icon, not a cursor
    Put16(out, 4, static_cast<unsigned>(sizes.size()));
    // The first entry starts right behind the directory: for sides 16 and 32 at 6 + 2 * 16 = 38.
    // The 16 bitmap takes 40 + 1024 + 64 = 1128 bytes, so the second starts at 1166.
    std::size_t offset = out.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::size_t at = DirectoryBytes + EntryRecordBytes * i;
        // A directory byte of 0 stands for 256; no colour count for more than 256 colours.
        out[at] = static_cast<std::uint8_t>(sizes[i] % 256);
        out[at + 1] = static_cast<std::uint8_t>(sizes[i] % 256);
        Put16(out, at + 4, 1);
        Put16(out, at + 6, 32);
        Put32(out, at + 8, static_cast<std::uint32_t>(entries[i].size()));
        Put32(out, at + 12, static_cast<std::uint32_t>(offset));
        offset += entries[i].size();
    }
    for (const auto& e : entries) out.insert(out.end(), e.begin(), e.end());
    return out;
}
