// The icon with an entry per size, byte by byte where the layout is decided: the directory, a bitmap
// entry's header, its pixel order and its mask, and the PNG of the largest entry.
#include "formats/png_codec.h"
#include "formats/sized_icon.h"

#include <gtest/gtest.h>

namespace {

unsigned Little(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
    unsigned v = 0;
    for (int i = size; i-- > 0;) v = v << 8 | b.at(at + i);
    return v;
}

TEST(SizedIcon, DirectoryAndBitmapHeaderFieldsByHand) {
    PixelGrid grid{};
    const int sizes[] = {16, 256};
    const auto bytes = EncodeSizedIcon(grid, sizes, IconPaletteColours, std::nullopt);
    // A 16 x 16 bitmap: 40 header bytes, 16 * 16 * 4 pixel bytes, 16 mask rows of 4 bytes (each row
    // padded to 32 bits) = 1,128.
    const std::size_t bitmapBytes = 40 + 1024 + 64;
    const std::size_t firstData = 6 + 2 * 16;
    const struct {
        std::size_t at;
        int size;
        unsigned value;
        const char* why;
    } fields[] = {
        {0, 2, 0, "reserved"},
        {2, 2, 1, "type 1: an icon, not a cursor"},
        {4, 2, 2, "two entries"},
        {6, 1, 16, "first entry's width"},
        {7, 1, 16, "first entry's height"},
        {8, 1, 0, "no palette: more than 256 colours"},
        {9, 1, 0, "reserved"},
        {10, 2, 1, "one plane"},
        {12, 2, 32, "32 bits a pixel"},
        {14, 4, bitmapBytes, "the entry's bytes"},
        {18, 4, firstData, "the entry begins after the directory"},
        {22, 1, 0, "width 256 is written as 0"},
        {23, 1, 0, "height 256 is written as 0"},
        {26, 2, 1, "one plane"},
        {28, 2, 32, "32 bits a pixel"},
        {34, 4, firstData + bitmapBytes, "the PNG follows the bitmap"},
        {firstData, 4, 40, "the info header's own size"},
        {firstData + 4, 4, 16, "bitmap width"},
        {firstData + 8, 4, 32, "bitmap height counts the colour rows and the mask rows"},
        {firstData + 12, 2, 1, "one plane"},
        {firstData + 14, 2, 32, "32 bits a pixel"},
        {firstData + 16, 4, 0, "not compressed"},
        {firstData + 20, 4, 1024 + 64, "pixel and mask bytes"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(Little(bytes, f.at, f.size), f.value) << "offset " << f.at << ": " << f.why;
    ASSERT_EQ(bytes.size(), Little(bytes, 34, 4) + Little(bytes, 30, 4)) << "the PNG entry ends the file";
    const std::span<const std::uint8_t> png(bytes.begin() + Little(bytes, 34, 4), bytes.end());
    EXPECT_TRUE(IsPng(png));
    const PngHeader h = ReadPngHeader(png);
    EXPECT_EQ(h.width, 256u);
    EXPECT_EQ(h.colourType, 6) << "colour and alpha";
}

TEST(SizedIcon, BitmapPixelsAreBlueGreenRedAlphaBottomRowFirstWithTheirMask) {
    PixelGrid grid{};
    grid.fill({});
    for (auto& v : grid[31]) v = 12; // the bottom row red, FF 00 00 in the icon palette
    grid[0][0] = 9;                  // the top-left pixel blue, 00 00 FF
    grid[0][31] = 3;                 // the top-right pixel transparent
    const int sizes[] = {32};
    const auto bytes = EncodeSizedIcon(grid, sizes, IconPaletteColours, std::uint8_t{3});
    const std::size_t pixels = 6 + 16 + 40;
    const std::size_t mask = pixels + 32 * 32 * 4;
    ASSERT_EQ(bytes.size(), mask + 32 * 4);
    // The first pixel row in the file is the bottom row of the picture.
    EXPECT_EQ(Little(bytes, pixels, 4), 0xFFFF0000u) << "bottom-left: blue 00, green 00, red FF, alpha FF";
    const std::size_t topRow = pixels + 31 * 32 * 4;
    EXPECT_EQ(Little(bytes, topRow, 4), 0xFF0000FFu) << "top-left: blue FF, opaque";
    EXPECT_EQ(Little(bytes, topRow + 4, 4), 0xFF000000u) << "black, opaque";
    EXPECT_EQ(Little(bytes, topRow + 31 * 4, 4), 0u) << "top-right: alpha 0";
    // Mask: one bit a pixel, leftmost pixel in the high bit, 1 for transparent; only the top row's
    // last pixel, in the last byte of the last mask row.
    for (std::size_t i = 0; i < 32 * 4; ++i)
        EXPECT_EQ(bytes[mask + i], i == 31 * 4 + 3 ? 0x01 : 0) << "mask byte " << i;
}

TEST(SizedIcon, MaskRowsArePaddedToFourBytes) {
    PixelGrid grid{};
    for (auto& row : grid) row.fill(7);
    const int sizes[] = {24};
    // Every pixel transparent: 24 bits set of each row's 32.
    const auto bytes = EncodeSizedIcon(grid, sizes, IconPaletteColours, std::uint8_t{7});
    const std::size_t mask = 6 + 16 + 40 + 24 * 24 * 4;
    ASSERT_EQ(bytes.size(), mask + 24 * 4);
    for (std::size_t row = 0; row < 24; ++row)
        EXPECT_EQ(Little(bytes, mask + 4 * row, 4), 0x00FFFFFFu) << "row " << row;
}

TEST(SizedIcon, SizeListsNoIconCanHoldGiveNoBytes) {
    const PixelGrid grid{};
    const std::vector<std::vector<int>> lists = {{}, {15}, {257}, {0}, {16, 16}, {32, 48, 32}};
    for (const auto& sizes : lists)
        EXPECT_TRUE(EncodeSizedIcon(grid, sizes, IconPaletteColours, std::nullopt).empty())
            << sizes.size() << " sizes";
}

} // namespace
