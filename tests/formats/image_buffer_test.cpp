/*
 * Pins down a planar image format byte by byte: two little-endian words holding width - 1 and
 * height - 1, then rows from the top down, each split into four bit planes with plane 3 first,
 * then two trailing bytes. Grids or flat pixel lists are packed, and the result is checked against
 * hand-computed bytes or unpacked and compared with the input. Short input, sizes that don't fit
 * and region sizes near the limit are tested too. Random data comes from fixed seeds, so a failure
 * repeats on every run.
 */
#include "formats/image_buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

// Row after row from the top, so pixel (x, y) lands at y * 32 + x, the order in which an unpacked
// image lists its pixels.
std::vector<std::uint8_t> Flat(const PixelGrid& grid) {
    std::vector<std::uint8_t> flat;
    for (const auto& row : grid) flat.insert(flat.end(), row.begin(), row.end());
    return flat;
}

// The generator is taken by reference so that successive calls continue its sequence and give
// different grids.
PixelGrid RandomGrid(std::mt19937& rng) {
    PixelGrid grid{};
    for (auto& row : grid)
        for (auto& v : row) v = static_cast<std::uint8_t>(rng() % 16);
    return grid;
}

// The pixel data bytes (offsets 4 to 515) that are not 0, as offset -> value.
std::vector<std::pair<int, int>> NonZeroPixelBytes(const std::vector<std::uint8_t>& bytes) {
    // The input must hold at least 516 bytes. Offsets are collected in ascending order, so
    // expected lists must be written that way, and back() is the last byte set.
    std::vector<std::pair<int, int>> found;
    for (int i = 4; i < 516; ++i)
        if (bytes[static_cast<std::size_t>(i)] != 0)
            found.emplace_back(i, bytes[static_cast<std::size_t>(i)]);
    return found;
}

TEST(PackImageFile, AllBlackIsSizeWordsZerosAndTrailingBytes) {
    const auto bytes = PackImageFile(PixelGrid{});
    ASSERT_EQ(bytes.size(), 518u);
    EXPECT_EQ(bytes[0], 0x1F);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[2], 0x1F);
    EXPECT_EQ(bytes[3], 0x00);
    EXPECT_TRUE(NonZeroPixelBytes(bytes).empty());
    EXPECT_EQ(bytes[516], 0);
    EXPECT_EQ(bytes[517], 0);
}

// One coloured pixel on black sets exactly the bytes of its set planes.
TEST(PackImageFile, SinglePixelLandsInItsPlaneBytes) {
    struct Case {
        int x, y, colour;
        std::vector<std::pair<int, int>> bytes;
    };
    // A pixel's byte is 4 + 16 * y + 4 * (3 - plane) + x / 8 and its bit is 0x80 >> (x % 8). For
    // (13, 5), row 5 starts at 84, x / 8 adds 1 and bit 5 from the left is 0x04, giving 85, 89, 93
    // and 97 for the four planes of colour 15.
    const Case cases[] = {
        {0, 0, 12, {{4, 0x80}, {8, 0x80}}},      // light red: planes 3 and 2
        {31, 31, 9, {{503, 0x01}, {515, 0x01}}}, // light blue: planes 3 and 0
        {7, 0, 1, {{16, 0x01}}},                 // last pixel of the first byte
        {8, 1, 2, {{29, 0x80}}},                 // first pixel of the second byte
        {13, 5, 15, {{85, 0x04}, {89, 0x04}, {93, 0x04}, {97, 0x04}}},
        {30, 20, 6, {{331, 0x02}, {335, 0x02}}}, // brown: planes 2 and 1
    };
    for (const Case& c : cases) {
        PixelGrid grid{};
        grid[c.y][c.x] = static_cast<std::uint8_t>(c.colour);
        EXPECT_EQ(NonZeroPixelBytes(PackImageFile(grid)), c.bytes)
            << "pixel (" << c.x << ", " << c.y << ") colour " << c.colour;
    }
}

TEST(PackImageFile, ColourRampRowGivesPlanePatterns) {
    PixelGrid grid{};
    for (int x = 0; x < 32; ++x) grid[0][x] = static_cast<std::uint8_t>(x % 16);
    const auto bytes = PackImageFile(grid);
    const std::vector<std::uint8_t> row0(bytes.begin() + 4, bytes.begin() + 20);
    // Four bytes per plane, plane 3 first. Colours 0 to 15 have bit 3 clear for eight pixels and
    // then set, hence 00 FF; bit 0 alternates with every pixel, hence 55.
    const std::vector<std::uint8_t> expected{0x00, 0xFF, 0x00, 0xFF, 0x0F, 0x0F, 0x0F, 0x0F,
                                             0x33, 0x33, 0x33, 0x33, 0x55, 0x55, 0x55, 0x55};
    EXPECT_EQ(row0, expected);
    // Offset 19 is the last byte of row 0, so nothing spilled into the 31 black rows below.
    EXPECT_EQ(NonZeroPixelBytes(bytes).back().first, 19);
}

TEST(ImageBuffer, RandomGridsRoundTripBothWays) {
    std::mt19937 rng(20261222);
    for (int i = 0; i < 200; ++i) {
        const PixelGrid grid = RandomGrid(rng);
        const auto image = UnpackImageBuffer(PackImageFile(grid));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 32);
        EXPECT_EQ(image->height, 32);
        EXPECT_EQ(image->pixels, Flat(grid));

        // Any 516 bytes with 32 x 32 size words pack back to themselves.
        std::vector<std::uint8_t> file(518);
        for (auto& b : file) b = static_cast<std::uint8_t>(rng());
        // The size words are fixed after the random fill, since random ones would describe some
        // other size. At width 32 every plane byte is full, so each random bit belongs to a pixel
        // and must survive.
        file[0] = file[2] = 31;
        file[1] = file[3] = 0;
        const auto unpacked = UnpackImageBuffer(file);
        ASSERT_TRUE(unpacked);
        const auto repacked = PackImageBuffer(unpacked->pixels, 32, 32);
        // The comparison stops at 516 because the two trailing bytes carry no pixels, so their
        // random values can't come back.
        EXPECT_TRUE(std::equal(repacked.begin(), repacked.begin() + 516, file.begin()));
    }
}

TEST(UnpackImageBuffer, TrailingBytesAndExtraBytesAreIgnored) {
    std::mt19937 rng(7);
    const PixelGrid grid = RandomGrid(rng);
    auto full = PackImageFile(grid);
    // Taken before the trailing bytes are changed: exactly the size words and pixel data, the
    // shortest input that still unpacks.
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + 516);
    full[516] = 0xAB;
    full[517] = 0xCD;
    auto longer = full;
    longer.insert(longer.end(), 300, 0xFF);
    for (const auto& bytes : {cut, full, longer}) {
        const auto image = UnpackImageBuffer(bytes);
        ASSERT_TRUE(image) << bytes.size() << " bytes";
        EXPECT_EQ(image->pixels, Flat(grid)) << bytes.size() << " bytes";
    }
}

TEST(UnpackImageBuffer, FailsWhenTooShortForItsSizeWords) {
    struct Case {
        std::vector<std::uint8_t> head; // size words
        std::size_t length;
        bool ok;
    };
    // The length needed is 4 + height * 4 * bytes per plane row. The last case would need 4 +
    // 65536 * 4 * 8192 = 2147483652 bytes, more than a signed 32-bit int holds, so a size computed
    // in int would overflow.
    const Case cases[] = {
        {{}, 0, false},
        {{31}, 1, false},
        {{31, 0, 31}, 3, false},
        {{31, 0, 31, 0}, 4, false},
        {{31, 0, 31, 0}, 515, false},
        {{31, 0, 31, 0}, 516, true},
        {{6, 0, 2, 0}, 15, false}, // 7 x 3: 4 + 3 * 4 * 1
        {{6, 0, 2, 0}, 16, true},
        {{0, 0, 0, 0}, 8, true},                 // 1 x 1
        {{0xFF, 0xFF, 0xFF, 0xFF}, 4096, false}, // 65536 x 65536 must not be read past the bytes
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.length, 0);
        // No head may be longer than its case's length, or this copy would write past the vector.
        std::copy(c.head.begin(), c.head.end(), bytes.begin());
        EXPECT_EQ(UnpackImageBuffer(bytes).has_value(), c.ok) << c.length << " bytes";
    }
}

TEST(ImageBuffer, SevenByThreeRegionUsesOneBytePerPlaneRow) {
    EXPECT_EQ(PlaneRowBytes(7), 1);
    EXPECT_EQ(ImageBufferBytes(7, 3), 18u);
    EXPECT_EQ(ImageSizeOfRegion(0, 0, 6, 2), 18);

    const std::vector<std::uint8_t> white(21, 15);
    const auto bytes = PackImageBuffer(white, 7, 3);
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(bytes[2], 2);
    for (std::size_t i = 4; i < 16; ++i) EXPECT_EQ(bytes[i], 0xFE) << "byte " << i; // bit 0 is off-region

    // A set bit to the right of the region changes nothing.
    std::vector<std::uint8_t> pattern(21);
    // 5 and 16 share no factor, so the first 16 pixels already take all 16 colours and every plane
    // gets both set and clear bits.
    for (std::size_t i = 0; i < 21; ++i) pattern[i] = static_cast<std::uint8_t>((i * 5) % 16);
    auto patterned = PackImageBuffer(pattern, 7, 3);
    for (std::size_t i = 4; i < 16; ++i) patterned[i] |= 0x01;
    const auto image = UnpackImageBuffer(patterned);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->pixels, pattern);
}

TEST(UnpackImageBuffer, ReadsOtherSizesAtTheirOwnSize) {
    std::vector<std::uint8_t> pixels(40 * 2);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 + 3) % 16);
    const auto bytes = PackImageBuffer(pixels, 40, 2);
    // 40 pixels take 5 bytes per plane, with 4 planes and 2 rows, plus 4 bytes of size words and 2
    // trailing: 46.
    ASSERT_EQ(bytes.size(), 6u + 2 * 4 * 5);
    EXPECT_EQ(bytes[0], 39);
    EXPECT_EQ(bytes[2], 1);
    const auto image = UnpackImageBuffer(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 40);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, pixels);
}

TEST(PackImageBuffer, RefusesSizesTheWordsCannotHold) {
    const std::vector<std::uint8_t> none;
    // A word stores the side less one, so sides run from 1 to 65536; 0 and 65537 have no encoding,
    // and the answer is an empty vector.
    EXPECT_TRUE(PackImageBuffer(none, 0, 5).empty());
    EXPECT_TRUE(PackImageBuffer(none, 5, 0).empty());
    EXPECT_TRUE(PackImageBuffer(none, 65537, 1).empty());
    // Pixels not supplied are black, never read past the span.
    const std::vector<std::uint8_t> one{15};
    const auto bytes = PackImageBuffer(one, 2, 1);
    ASSERT_EQ(bytes.size(), 10u);
    // The one supplied pixel sets the high bit in all four planes; the missing second pixel leaves
    // 0x40 clear.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 8)),
              (std::vector<std::uint8_t>{0x80, 0x80, 0x80, 0x80}));
}

TEST(ImageSizeOfRegion, CountsBothCornersInAnyOrderAndCutsAt65535) {
    struct Case {
        int x1, y1, x2, y2;
        int size;
    };
    // Eight pixels across still fit one byte per plane (4 + 4 + 2 = 10), while a ninth needs a
    // second (14). At 640 wide a row takes 320 bytes, so 204 rows give 65286, but 205 would give
    // 65606 and the result is 0. The INT_MIN to INT_MAX spans don't fit in an int and must also
    // give 0.
    const Case cases[] = {
        {591, 11, 622, 42, 518},
        {622, 42, 591, 11, 518},
        {591, 42, 622, 11, 518},
        {5, 5, 5, 5, 10},
        {0, 0, 7, 0, 10},
        {0, 0, 8, 0, 14},
        {0, 0, 639, 203, 65286},
        {0, 0, 639, 204, 0},
        {0, 0, 639, 479, 0},
        {INT_MIN, 0, INT_MAX, 0, 0},
        {0, INT_MIN, 0, INT_MAX, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageSizeOfRegion(c.x1, c.y1, c.x2, c.y2), c.size)
            << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
}

} // namespace

// An image file comes back as the grid it was made of; any other size, or a file cut short of its
// pixel data, is no image file.
TEST(UnpackImageFile, GivesTheGridOrNothing) {
    std::mt19937 rng(31);
    const PixelGrid grid = RandomGrid(rng);
    const std::vector<std::uint8_t> file = PackImageFile(grid);
    // An empty optional never equals a grid, so this also fails if nothing was unpacked.
    EXPECT_EQ(UnpackImageFile(file), grid);
    EXPECT_EQ(UnpackImageFile(std::span(file).first(516)), grid); // the trailing bytes are not needed

    std::vector<std::uint8_t> wider = file;
    wider[0] = 32;
    // 16 x 64 holds as many pixels as 32 x 32 and packs to the same 518 bytes, so only the size
    // words tell it apart.
    const std::vector<std::uint8_t> other = PackImageBuffer(Flat(grid), 16, 64);
    for (const std::span<const std::uint8_t> bytes :
         {std::span<const std::uint8_t>(file).first(515), std::span<const std::uint8_t>(file).first(3),
          std::span<const std::uint8_t>(wider), std::span<const std::uint8_t>(other)})
        EXPECT_FALSE(UnpackImageFile(bytes).has_value()) << bytes.size() << " bytes";
}
