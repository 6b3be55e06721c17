// Every way a PNG can store a picture, through ktpico: a picture in the screen's colours, stored at
// each colour type, depth and interlacing (16-bit samples too), becomes the same image file, each pixel
// its colour's index. The PNGs are put together here, rows unfiltered, chunks with zlib's CRCs.
#include "formats/colours.h"
#include "ktpico_run.h"
#include "png_files.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ktpico_test;
using namespace png_files;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

struct Storage {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
    std::vector<std::uint8_t> colours; // the screen colours the picture takes, in turn
};

// The samples of a pixel of screen colour c, at the storage's depth; a palette's index is the place
// of c in the palette, which lists the screen colours last to first. A grey of 16 bits is v * 257.
std::vector<unsigned> SamplesOf(const Storage& s, std::uint8_t c) {
    const Rgb rgb = ScreenColours[c];
    const unsigned most = (1u << s.depth) - 1;
    // At 16 bits a low byte apart from the high one, which still rounds to the 8-bit value.
    const auto at = [&](std::uint8_t v) { return s.depth == 16 ? v * 256u + 0x3C : v; };
    switch (s.colourType) {
    case 0:
        return {rgb.r * most / 255};
    case 4:
        return {at(rgb.r), at(255)};
    case 3:
        return {15u - c};
    case 2:
        return {at(rgb.r), at(rgb.g), at(rgb.b)};
    default:
        return {at(rgb.r), at(rgb.g), at(rgb.b), at(255)};
    }
}

// The filter byte (none) and the packed samples of the pixels at x0, x0 + dx, ... of row y.
void PutRow(const Storage& s, const PixelGrid& grid, int y, int x0, int dx, Bytes& raw) {
    raw.push_back(0);
    unsigned bits = 0;
    int used = 0;
    for (int x = x0; x < GridSize; x += dx)
        for (const unsigned v : SamplesOf(s, grid[y][x])) {
            if (s.depth == 16) {
                raw.insert(raw.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
                continue;
            }
            bits = bits << s.depth | v;
            used += s.depth;
            if (used == 8) {
                raw.push_back(static_cast<std::uint8_t>(bits));
                bits = 0;
                used = 0;
            }
        }
    if (used != 0) raw.push_back(static_cast<std::uint8_t>(bits << (8 - used)));
}

Bytes Store(const Storage& s, const PixelGrid& grid) {
    constexpr int Adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Bytes raw;
    if (!s.interlaced)
        for (int y = 0; y < GridSize; ++y) PutRow(s, grid, y, 0, 1, raw);
    else
        for (const auto& p : Adam7)
            for (int y = p[1]; y < GridSize; y += p[3]) PutRow(s, grid, y, p[0], p[2], raw);
    std::vector<Chunk> chunks = {Header(GridSize, GridSize, s.depth, s.colourType, s.interlaced ? 1 : 0)};
    if (s.colourType == 3) {
        Bytes palette;
        for (int i = 15; i >= 0; --i)
            palette.insert(palette.end(), {ScreenColours[i].r, ScreenColours[i].g, ScreenColours[i].b});
        chunks.push_back({"PLTE", palette});
    }
    chunks.push_back({"IDAT", Zlib(raw)});
    return PngFile(chunks);
}

const std::vector<std::uint8_t> Every = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const std::vector<std::uint8_t> Greys = {0, 8, 7, 15}; // 00, 55, AA, FF

TEST(KtpicoPngEncodings, EveryStorageOfAPictureBecomesTheSameImageFile) {
    const Storage storages[] = {
        {"grey 1", 0, 1, false, {0, 15}},
        {"grey 2", 0, 2, false, Greys},
        {"grey 4", 0, 4, false, Greys},
        {"grey 8", 0, 8, false, Greys},
        {"grey 16", 0, 16, false, Greys},
        {"grey 16 interlaced", 0, 16, true, Greys},
        {"grey and alpha 8", 4, 8, false, Greys},
        {"grey and alpha 16", 4, 16, false, Greys},
        {"colour 8", 2, 8, false, Every},
        {"colour 16", 2, 16, false, Every},
        {"colour 8 interlaced", 2, 8, true, Every},
        {"colour and alpha 8", 6, 8, false, Every},
        {"colour and alpha 16", 6, 16, false, Every},
        {"colour and alpha 16 interlaced", 6, 16, true, Every},
        {"palette 1", 3, 1, false, {15, 14}},
        {"palette 2", 3, 2, false, {15, 14, 13, 12}},
        {"palette 4", 3, 4, false, Every},
        {"palette 8", 3, 8, false, Every},
        {"palette 4 interlaced", 3, 4, true, Every},
    };
    TempDir dir;
    for (const Storage& s : storages) {
        SCOPED_TRACE(s.name);
        PixelGrid grid{};
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x) grid[y][x] = s.colours[(x + 3 * y + x * y) % s.colours.size()];
        WriteBytes(dir / "in.png", Store(s, grid));
        const auto r = Ktpico({"from-png", "in.png", "-o", "OUT.KTP"}, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadBytes(dir / "OUT.KTP"), PackImageFile(grid));
    }
}

} // namespace
