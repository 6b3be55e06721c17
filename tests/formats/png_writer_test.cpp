// The PNG writer makes, byte for byte, the files libpng made when the programs shipped it: shots, the
// pictures ktpico writes and its colour pictures with alpha. Sizes from one pixel up to a screen,
// odd widths that end a row inside a byte, pictures small enough for a smaller zlib window, zlib data
// that fills several IDAT chunks, and rows that each filter suits best.
#include "formats/png_codec.h"
#include "formats/png_reader.h"
#include "png_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Size {
    int width, height;
};

// Beside the common sizes, rows of data at the edges of zlib's window choice and of the window the
// stream's header names: 256 bytes (126 x 4 at four bits), 512 (254 x 4), 762 (759 x 2 at four bits,
// 95 x 2 in colour), 512 less the lookahead of 262. A single row, and a single column, of colour.
constexpr Size Sizes[] = {{1, 1},   {2, 1},     {1, 2},    {3, 5},     {32, 32},   {33, 7},
                          {64, 64}, {128, 128}, {181, 90}, {256, 256}, {640, 480}, {126, 4},
                          {254, 4}, {759, 2},   {95, 2},   {300, 1},   {1, 300}};

// Flat runs, stripes and noise, so that the zlib data is long and short and every filter is best
// somewhere.
std::vector<std::uint8_t> Samples(std::size_t n, unsigned seed, unsigned modulo) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t band = i / 997 % 4;
        v[i] = static_cast<std::uint8_t>(band == 0   ? 3
                                         : band == 1 ? i / 7
                                         : band == 2 ? (i * 13) ^ (i >> 5)
                                                     : random());
        v[i] = static_cast<std::uint8_t>(v[i] % modulo);
    }
    return v;
}

TEST(PngWriter, IndexedPicturesAreLibpngsBytes) {
    for (const Size s : Sizes) {
        const auto indices = Samples(static_cast<std::size_t>(s.width) * s.height, 1, 16);
        EXPECT_EQ(EncodeIndexedPng(indices, s.width, s.height, IconPaletteColours),
                  ReferenceEncodeIndexedPng(indices, s.width, s.height, IconPaletteColours))
            << s.width << " x " << s.height;
    }
}

TEST(PngWriter, ShotsAreLibpngsBytes) {
    for (const Size s : Sizes) {
        const auto indices = Samples(static_cast<std::size_t>(s.width) * s.height, 2, 16);
        EXPECT_EQ(EncodeIndexedPng(indices, s.width, s.height, ScreenColours, PngUse::Shot),
                  ReferenceEncodeShotPng(indices, s.width, s.height, ScreenColours))
            << s.width << " x " << s.height;
    }
}

TEST(PngWriter, ColourPicturesAreLibpngsBytes) {
    for (const Size s : Sizes) {
        RgbaPicture p{s.width, s.height, Samples(static_cast<std::size_t>(s.width) * s.height * 4, 3, 256)};
        EXPECT_EQ(EncodeRgbaPng(p), ReferenceEncodeRgbaPng(p)) << s.width << " x " << s.height;
        // Mostly transparent, as a scaled icon is.
        for (std::size_t i = 0; i < p.rgba.size(); ++i)
            if (i / 4 % 5 != 0) p.rgba[i] = 0;
        EXPECT_EQ(EncodeRgbaPng(p), ReferenceEncodeRgbaPng(p)) << s.width << " x " << s.height;
        // Each pixel half the one before it, so that the average filter is best where it may be tried:
        // not in a single row or column.
        for (std::size_t i = 0; i < p.rgba.size(); ++i)
            p.rgba[i] = static_cast<std::uint8_t>(200 >> (i / 4 % 4));
        EXPECT_EQ(EncodeRgbaPng(p), ReferenceEncodeRgbaPng(p)) << s.width << " x " << s.height;
    }
}

// Zlib data of exactly 8192 bytes: one full IDAT chunk and no empty one after it, as libpng wrote it.
// The pictures are 200 x 150, their first packed bytes noise (found by trying counts), the rest zeros.
TEST(PngWriter, ZlibDataThatFillsOneChunkExactlyTakesOneChunk) {
    for (const auto& [use, noisy] : {std::pair{PngUse::Picture, 8029}, std::pair{PngUse::Shot, 8002}}) {
        std::vector<std::uint8_t> indices(200 * 150, 0);
        std::uint32_t x = 12345;
        for (int c = 0; c < noisy; ++c) {
            x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
            const auto v = static_cast<std::uint8_t>(x >> 16);
            indices[2 * static_cast<std::size_t>(c)] = v >> 4;
            indices[2 * static_cast<std::size_t>(c) + 1] = v & 15;
        }
        const auto png = EncodeIndexedPng(indices, 200, 150, ScreenColours, use);
        const auto expected = use == PngUse::Shot
                                  ? ReferenceEncodeShotPng(indices, 200, 150, ScreenColours)
                                  : ReferenceEncodeIndexedPng(indices, 200, 150, ScreenColours);
        EXPECT_EQ(png, expected);
        // The one IDAT chunk holds all 8192 bytes, and IEND follows it.
        const std::size_t data = expected.size() - 12 - 8192 - 12;
        EXPECT_EQ(std::vector<std::uint8_t>(expected.begin() + static_cast<long>(data),
                                            expected.begin() + static_cast<long>(data) + 8),
                  (std::vector<std::uint8_t>{0, 0, 0x20, 0, 'I', 'D', 'A', 'T'}));
    }
}

// The page's writer, read back by libpng: an odd width ends each row inside a byte, more rows than
// one stored block holds (65 535 bytes) make it write several, and rows of exactly one block's bytes
// ((256 + 1) x 255) end the stream with that block.
TEST(PngWriter, LibpngReadsEveryPixelOfThePagesInItsPaletteColour) {
    for (const auto& [width, height] : {std::pair{33, 5}, std::pair{257, 600}, std::pair{512, 255}}) {
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<std::uint8_t>((i * 7 + i / 5) % 16);
        for (const PngUse use : {PngUse::Picture, PngUse::Shot}) {
            const auto png = WriteStoredIndexedPng(indices, width, height, ScreenColours, use);
            const DecodedPicture decoded = ReferenceDecodePng(png);
            ASSERT_EQ(decoded.error, "") << width;
            ASSERT_EQ(decoded.picture.width, width);
            ASSERT_EQ(decoded.picture.height, height);
            for (std::size_t i = 0; i < indices.size(); ++i) {
                const Rgb c = ScreenColours[indices[i]];
                ASSERT_EQ(decoded.picture.rgba[4 * i], c.r) << i;
                ASSERT_EQ(decoded.picture.rgba[4 * i + 1], c.g) << i;
                ASSERT_EQ(decoded.picture.rgba[4 * i + 2], c.b) << i;
                ASSERT_EQ(decoded.picture.rgba[4 * i + 3], 255) << i;
            }
        }
    }
}

} // namespace
