#include "formats/icon.h"
#include "formats/image_buffer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

PixelGrid RandomGrid(std::mt19937& rng) {
    PixelGrid grid{};
    for (auto& row : grid)
        for (auto& v : row) v = static_cast<std::uint8_t>(rng() % 16);
    return grid;
}

// The 126 bytes before the pixels of every icon we write, as a reader of the icon format needs them.
// Numbers are little-endian.
constexpr std::uint8_t HandWrittenHeader[126] = {
    // The icon directory.
    0x00, 0x00, // reserved, always 0
    0x01, 0x00, // type 1: an icon (2 would be a cursor)
    0x01, 0x00, // one image in the file
    // Its one entry.
    0x20,                   // 32 pixels wide
    0x20,                   // 32 pixels high
    0x10,                   // 16 colours in its palette
    0x00,                   // reserved
    0x00, 0x00,             // planes: left 0, as the programs always wrote it; readers take the bitmap's
    0x00, 0x00,             // bit count: left 0 too
    0xE8, 0x02, 0x00, 0x00, // 744 bytes of image: 40 header + 64 palette + 512 pixels + 128 mask
    0x16, 0x00, 0x00, 0x00, // the image starts at byte 22, after these 6 + 16
    // The bitmap's info header.
    0x28, 0x00, 0x00, 0x00, // its own size, 40
    0x20, 0x00, 0x00, 0x00, // width 32
    0x40, 0x00, 0x00, 0x00, // height 64: the colour rows and the mask rows together
    0x01, 0x00,             // one plane
    0x04, 0x00,             // 4 bits a pixel: two pixels a byte
    0x00, 0x00, 0x00, 0x00, // not compressed
    0x80, 0x02, 0x00, 0x00, // 640 bytes of pixels and mask
    0x00, 0x00, 0x00, 0x00, // no horizontal resolution
    0x00, 0x00, 0x00, 0x00, // no vertical resolution
    0x00, 0x00, 0x00, 0x00, // colours used: 0 means all 16 that 4 bits can name
    0x00, 0x00, 0x00, 0x00, // important colours: 0 means all
    // The palette, blue, green, red and a zero byte an entry; the dark colours as the screen shows them,
    // the light ones of 00 and FF only.
    0x00, 0x00, 0x00, 0x00, // 0 black
    0xAA, 0x00, 0x00, 0x00, // 1 blue
    0x00, 0xAA, 0x00, 0x00, // 2 green
    0xAA, 0xAA, 0x00, 0x00, // 3 cyan
    0x00, 0x00, 0xAA, 0x00, // 4 red
    0xAA, 0x00, 0xAA, 0x00, // 5 magenta
    0x00, 0x55, 0xAA, 0x00, // 6 brown: half green, not dark yellow
    0xAA, 0xAA, 0xAA, 0x00, // 7 light grey
    0x55, 0x55, 0x55, 0x00, // 8 dark grey
    0xFF, 0x00, 0x00, 0x00, // 9 light blue
    0x00, 0xFF, 0x00, 0x00, // 10 light green
    0xFF, 0xFF, 0x00, 0x00, // 11 light cyan
    0x00, 0x00, 0xFF, 0x00, // 12 light red
    0xFF, 0x00, 0xFF, 0x00, // 13 light magenta
    0x00, 0xFF, 0xFF, 0x00, // 14 yellow
    0xFF, 0xFF, 0xFF, 0x00, // 15 white
};

TEST(EncodeIcon, BeginsWithTheDirectoryInfoHeaderAndPaletteWrittenOutByHand) {
    std::mt19937 rng(7);
    const auto bytes = EncodeIcon(RandomGrid(rng));
    for (std::size_t i = 0; i < std::size(HandWrittenHeader); ++i)
        EXPECT_EQ(bytes[i], HandWrittenHeader[i]) << "byte " << i;
}

TEST(EncodeIcon, EveryFileIsHeaderPixelsAndZeroMask) {
    std::mt19937 rng(1);
    for (int i = 0; i < 50; ++i) {
        const auto bytes = EncodeIcon(RandomGrid(rng));
        EXPECT_TRUE(std::equal(IconHeader.begin(), IconHeader.end(), bytes.begin()));
        EXPECT_TRUE(std::all_of(bytes.begin() + 638, bytes.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(EncodeIcon, PixelsGoBottomRowFirstLeftPixelHigh) {
    struct Case {
        int x, y, colour;
        std::size_t offset;
        std::uint8_t value;
    };
    const Case cases[] = {
        {0, 0, 12, 622, 0xC0},  // the worked example: top row is the last pixel row in the file
        {31, 31, 9, 141, 0x09}, // bottom-right is in the first pixel row
        {0, 31, 15, 126, 0xF0}, {1, 31, 15, 126, 0x0F},
        {30, 0, 6, 637, 0x60},  {17, 16, 11, 126 + 15 * 16 + 8, 0x0B},
    };
    for (const Case& c : cases) {
        PixelGrid grid{};
        grid[c.y][c.x] = static_cast<std::uint8_t>(c.colour);
        const auto bytes = EncodeIcon(grid);
        for (std::size_t i = 126; i < 638; ++i)
            EXPECT_EQ(bytes[i], i == c.offset ? c.value : 0)
                << "offset " << i << " for pixel (" << c.x << ", " << c.y << ")";
    }
}

TEST(EncodeIcon, ColourRampTopRow) {
    PixelGrid grid{};
    for (int x = 0; x < 32; ++x) grid[0][x] = static_cast<std::uint8_t>(x % 16);
    const auto bytes = EncodeIcon(grid);
    const std::vector<std::uint8_t> expected{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                             0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 622, bytes.begin() + 638), expected);
    EXPECT_TRUE(std::all_of(bytes.begin() + 126, bytes.begin() + 622, [](std::uint8_t b) { return b == 0; }));
}

TEST(DecodeIcon, RandomGridsRoundTrip) {
    std::mt19937 rng(2);
    for (int i = 0; i < 200; ++i) {
        const PixelGrid grid = RandomGrid(rng);
        const auto bytes = EncodeIcon(grid);
        const DecodedIcon icon = DecodeIcon(bytes);
        EXPECT_EQ(icon.grid, grid);
        EXPECT_TRUE(std::equal(icon.values.begin(), icon.values.end(), bytes.begin()));
    }
}

TEST(DecodeIcon, MarksSectionsByPosition) {
    EXPECT_EQ(IconSectionOf(1), IconSection::Header);
    EXPECT_EQ(IconSectionOf(126), IconSection::Header);
    EXPECT_EQ(IconSectionOf(127), IconSection::Pixels);
    EXPECT_EQ(IconSectionOf(638), IconSection::Pixels);
    EXPECT_EQ(IconSectionOf(639), IconSection::Mask);
    EXPECT_EQ(IconSectionOf(766), IconSection::Mask);
    const DecodedIcon icon = DecodeIcon({});
    EXPECT_EQ(icon.SectionOf(125), IconSection::Header);
    EXPECT_EQ(icon.SectionOf(126), IconSection::Pixels);
    EXPECT_EQ(icon.SectionOf(637), IconSection::Pixels);
    EXPECT_EQ(icon.SectionOf(638), IconSection::Mask);
}

// Missing positions read as 26, which decodes to blue (1) left and light green (10) right.
TEST(DecodeIcon, ShortFilesAreCompletedWith26) {
    std::mt19937 rng(3);
    const PixelGrid grid = RandomGrid(rng);
    const auto full = EncodeIcon(grid);
    for (std::size_t length : {0u, 1u, 125u, 126u, 127u, 600u, 637u, 638u, 765u}) {
        const DecodedIcon icon = DecodeIcon(std::span(full.data(), length));
        for (std::size_t i = 0; i < IconFileBytes; ++i)
            ASSERT_EQ(icon.values[i], i < length ? full[i] : 26) << "position " << i + 1 << " of " << length;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const std::size_t position = 127 + static_cast<std::size_t>((31 - y) * 16 + x / 2);
                const int expected = position <= length ? grid[y][x] : (x % 2 == 0 ? 1 : 10);
                ASSERT_EQ(icon.grid[y][x], expected) << "pixel (" << x << ", " << y << ") of " << length;
            }
        }
    }
}

TEST(DecodeIcon, FileCutAfter600Bytes) {
    PixelGrid grid{};
    for (auto& row : grid) row.fill(7);
    const auto full = EncodeIcon(grid);
    const DecodedIcon icon = DecodeIcon(std::span(full.data(), 600));
    const std::array<std::uint8_t, 32> pairs = [] {
        std::array<std::uint8_t, 32> r{};
        for (int x = 0; x < 32; ++x) r[x] = x % 2 == 0 ? 1 : 10;
        return r;
    }();
    EXPECT_EQ(icon.grid[0], pairs);
    EXPECT_EQ(icon.grid[1], pairs);
    for (int x = 0; x < 32; ++x) EXPECT_EQ(icon.grid[2][x], x < 20 ? 7 : pairs[x]) << "row 2 pixel " << x;
    for (int y = 3; y < 32; ++y) EXPECT_EQ(icon.grid[y], grid[y]) << "row " << y;
}

TEST(DecodeIcon, EmptyInputIsAll26) {
    const DecodedIcon icon = DecodeIcon({});
    EXPECT_TRUE(std::all_of(icon.values.begin(), icon.values.end(), [](std::uint8_t v) { return v == 26; }));
    for (const auto& row : icon.grid)
        for (int x = 0; x < 32; ++x) EXPECT_EQ(row[x], x % 2 == 0 ? 1 : 10);
}

TEST(DecodeIcon, ReadsEveryByteAsItselfAndIgnoresTheRest) {
    std::vector<std::uint8_t> bytes(900, 0);
    bytes[126] = 0xF0; // first pixel byte: bottom row, pixels 0 and 1
    bytes[127] = 0x0F;
    bytes[300] = 26; // a real 26 is a value like any other; what follows is still read
    bytes[301] = 0x5A;
    bytes[20] = 0xEE; // the header is not interpreted
    for (std::size_t i = 766; i < bytes.size(); ++i) bytes[i] = 0x77;
    const DecodedIcon icon = DecodeIcon(bytes);
    EXPECT_EQ(icon.grid[31][0], 15);
    EXPECT_EQ(icon.grid[31][1], 0);
    EXPECT_EQ(icon.grid[31][2], 0);
    EXPECT_EQ(icon.grid[31][3], 15);
    // Offset 300 is pixel byte 174: row 31 - 10 = 21, columns 28 and 29.
    EXPECT_EQ(icon.grid[21][28], 1);
    EXPECT_EQ(icon.grid[21][29], 10);
    EXPECT_EQ(icon.grid[21][30], 5);
    EXPECT_EQ(icon.grid[21][31], 10);
    EXPECT_EQ(icon.values[20], 0xEE);
    EXPECT_EQ(icon.values[765], 0);
}

// The two formats carry the same pixels: icon -> grid -> image -> grid -> icon is the identity.
TEST(Formats, IconThroughImageFileComesBackByteForByte) {
    std::mt19937 rng(4);
    for (int i = 0; i < 100; ++i) {
        const auto icon = EncodeIcon(RandomGrid(rng));
        const auto image = UnpackImageBuffer(PackImageFile(DecodeIcon(icon).grid));
        ASSERT_TRUE(image);
        PixelGrid grid{};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) grid[y][x] = image->pixels[static_cast<std::size_t>(y * 32 + x)];
        EXPECT_EQ(EncodeIcon(grid), icon);
    }
}

} // namespace
