#include "formats/colour_map.h"
#include "formats/colours.h"
#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/png_codec.h"

#include <gtest/gtest.h>

#include <random>

namespace {

PixelGrid Ramp() {
    PixelGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) grid[y][x] = static_cast<std::uint8_t>((x + y) % 16);
    return grid;
}

std::vector<std::uint8_t> OwnIcon() {
    const auto icon = EncodeIcon(Ramp());
    return {icon.begin(), icon.end()};
}

TEST(IconLayout, OurOwnFilesPassAndEachDepartureIsNamed) {
    auto bytes = OwnIcon();
    EXPECT_FALSE(CheckIconLayout(bytes));
    EXPECT_TRUE(IsOwnIcon(bytes));
    bytes[36] = 8; // bits per pixel
    const auto fault = CheckIconLayout(bytes);
    ASSERT_TRUE(fault);
    EXPECT_STREQ(fault->field, "bits per pixel");
    EXPECT_EQ(fault->offset, 36u);
    EXPECT_EQ(fault->value, 8u);
    EXPECT_EQ(fault->expected, 4u);
    bytes = OwnIcon();
    bytes.pop_back();
    EXPECT_STREQ(CheckIconLayout(bytes)->field, "file length");
    // Another palette or a mask with transparent pixels is our layout, but not our own icon.
    bytes = OwnIcon();
    bytes[66] = 0x12;
    EXPECT_FALSE(CheckIconLayout(bytes));
    EXPECT_FALSE(IsOwnIcon(bytes));
    bytes = OwnIcon();
    bytes[700] = 0x80;
    EXPECT_FALSE(IsOwnIcon(bytes));
}

TEST(IconReader, OurOwnLayoutReadsAsOneEntryOfItsPixels) {
    const auto bytes = OwnIcon();
    const IconDirectory dir = ReadIconDirectory(bytes);
    ASSERT_EQ(dir.error, "");
    ASSERT_EQ(dir.entries.size(), 1u);
    const auto& e = dir.entries[0];
    EXPECT_EQ(DescribeEntry(e), "32 x 32 4-bit");
    EXPECT_EQ(e.paletteSize, 16);
    const DecodedPicture pixels = DecodeIconEntry(bytes, e);
    ASSERT_EQ(pixels.error, "");
    EXPECT_EQ(MapToGrid(pixels.picture, false), Ramp());
}

// An icon of three entries: a 1-bit bitmap, a 32-bit bitmap and a PNG, one after another.
std::vector<std::uint8_t> ThreeEntryIcon() {
    auto put = [](std::vector<std::uint8_t>& b, std::size_t at, int size, std::uint32_t v) {
        for (int i = 0; i < size; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto bitmap = [&put](int side, int bits) {
        const std::size_t row = (static_cast<std::size_t>(side) * bits + 31) / 32 * 4;
        const std::size_t mask = (static_cast<std::size_t>(side) + 31) / 32 * 4;
        const std::size_t palette = bits <= 8 ? 4u << bits : 0;
        std::vector<std::uint8_t> b(40 + palette + (row + mask) * side, 0x5A);
        put(b, 0, 4, 40);
        put(b, 4, 4, static_cast<std::uint32_t>(side));
        put(b, 8, 4, static_cast<std::uint32_t>(2 * side));
        put(b, 12, 2, 1);
        put(b, 14, 2, static_cast<std::uint32_t>(bits));
        put(b, 16, 4, 0);
        put(b, 32, 4, 0);
        return b;
    };
    const std::vector<std::vector<std::uint8_t>> entries = {
        bitmap(16, 1), bitmap(32, 32),
        EncodeIndexedPng(std::vector<std::uint8_t>(48 * 48, 5), 48, 48, ScreenColours)};
    std::vector<std::uint8_t> file(6 + 16 * entries.size(), 0);
    put(file, 2, 2, 1);
    put(file, 4, 2, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        put(file, 6 + 16 * k + 8, 4, static_cast<std::uint32_t>(entries[k].size()));
        put(file, 6 + 16 * k + 12, 4, static_cast<std::uint32_t>(file.size()));
        for (const std::uint8_t v : entries[k]) file.push_back(v);
    }
    return file;
}

// Whatever the bytes, the reader answers with an error or a picture of the size it promised.
TEST(IconReader, DamagedBytesAreNeverReadOutsideTheFile) {
    std::mt19937 rng(5);
    const std::vector<std::uint8_t> corpus[] = {OwnIcon(), ThreeEntryIcon()};
    ASSERT_EQ(ReadIconDirectory(corpus[1]).entries.size(), 3u);
    for (const auto& good : corpus)
        for (int round = 0; round < 3000; ++round) {
            auto bytes = good;
            const int changes = 1 + static_cast<int>(rng() % 4);
            for (int c = 0; c < changes; ++c) {
                // Mostly the directory and headers, now and then anywhere.
                const std::size_t at = round % 4 == 0 ? rng() % bytes.size() : rng() % 120;
                bytes[at] = static_cast<std::uint8_t>(rng());
            }
            if (round % 5 == 0) bytes.resize(rng() % bytes.size());
            const IconDirectory dir = ReadIconDirectory(bytes);
            for (const auto& e : dir.entries) {
                const DecodedPicture p = DecodeIconEntry(bytes, e);
                if (p.error.empty()) {
                    EXPECT_EQ(p.picture.rgba.size(), static_cast<std::size_t>(e.width) * e.height * 4);
                }
            }
            const IconPicture picture = ReadIconPicture(bytes, true);
            if (picture.error.empty()) {
                EXPECT_EQ(picture.picture.rgba.size(), 32u * 32 * 4);
            }
        }
}

TEST(Colours, EachScreenColourIsNearestToItselfAndTheIconPaletteIsTheHeaders) {
    for (std::uint8_t i = 0; i < 16; ++i) {
        EXPECT_EQ(NearestScreenColour(ScreenColours[i]), i);
        EXPECT_EQ(IconPaletteColours[i],
                  (Rgb{IconHeader[64 + 4 * i], IconHeader[63 + 4 * i], IconHeader[62 + 4 * i]}));
    }
    // A person sees mid grey as light grey, and a dark orange as brown.
    EXPECT_EQ(NearestScreenColour({0x90, 0x90, 0x90}), 7);
    EXPECT_EQ(NearestScreenColour({0xA0, 0x50, 0x10}), 6);
    // A saturated mid blue, as in many application icons, is blue to a person; a plain CIELAB distance
    // would call it dark grey. A golden yellow is yellow.
    EXPECT_EQ(NearestScreenColour({0x37, 0x76, 0xAB}), 9);
    EXPECT_EQ(NearestScreenColour({0xFF, 0xD4, 0x3B}), 14);
}

TEST(ColourMap, AreaAveragingTakesTheMeanOfEachCoveredArea) {
    RgbaPicture p{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0)};
    for (std::size_t i = 0; i < 64 * 64; ++i) {
        const bool white = (i % 64) % 2 == 0; // every other column white: halves of each pair
        p.rgba[4 * i] = p.rgba[4 * i + 1] = p.rgba[4 * i + 2] = white ? 0xFF : 0x00;
        p.rgba[4 * i + 3] = 0xFF;
    }
    const RgbaPicture half = ScaleByArea(p, 32, 32);
    ASSERT_EQ(half.rgba.size(), 32u * 32 * 4);
    EXPECT_EQ(half.rgba[0], 0x80);
    EXPECT_EQ(half.rgba[3], 0xFF);
}

// The mask is one bit a pixel, bottom row first, each row's leftmost pixel in the high bit of its first
// byte (the 766-byte layout's mask starts at byte 638; its rows are four bytes).
TEST(IconReader, MaskBitsGoFromTheHighBitLeftToRight) {
    const struct {
        std::size_t at; // into the file
        std::uint8_t bits;
        std::vector<std::pair<int, int>> clear; // (x, y) from the top
    } cases[] = {
        {638, 0x80, {{0, 31}}},
        {638, 0x01, {{7, 31}}},
        {638, 0x81, {{0, 31}, {7, 31}}},
        {638 + 3, 0x01, {{31, 31}}},
        {638 + 1, 0x40, {{9, 31}}},
        {638 + 4 * 31, 0x80, {{0, 0}}},
        {638 + 4 * 30 + 2, 0x20, {{18, 1}}},
    };
    for (const auto& c : cases) {
        auto bytes = OwnIcon();
        bytes[c.at] = c.bits;
        const IconDirectory dir = ReadIconDirectory(bytes);
        ASSERT_EQ(dir.error, "");
        const DecodedPicture pixels = DecodeIconEntry(bytes, dir.entries[0]);
        ASSERT_EQ(pixels.error, "");
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x) {
                bool clear = false;
                for (const auto& [cx, cy] : c.clear) clear = clear || (cx == x && cy == y);
                EXPECT_EQ(pixels.picture.rgba[(static_cast<std::size_t>(y) * GridSize + x) * 4 + 3],
                          clear ? 0 : 255)
                    << "byte " << c.at << " = " << int(c.bits) << ", pixel " << x << ", " << y;
            }
    }
}

// A directory's width or height byte of 0 stands for 256.
TEST(IconReader, AListedSideOfZeroIs256) {
    std::vector<std::uint8_t> bytes(6 + 2 * 16, 0);
    bytes[2] = 1;
    bytes[4] = 2;
    const std::uint8_t sides[2][2] = {{0, 0}, {48, 0}};
    for (int i = 0; i < 2; ++i) {
        bytes[6 + 16 * i] = sides[i][0];
        bytes[6 + 16 * i + 1] = sides[i][1];
        bytes[6 + 16 * i + 12] = 6 + 2 * 16; // offset: just past the directory, of no bytes
    }
    const IconDirectory dir = ReadIconDirectory(bytes);
    ASSERT_EQ(dir.error, "");
    ASSERT_EQ(dir.entries.size(), 2u);
    EXPECT_EQ(dir.entries[0].listedWidth, 256);
    EXPECT_EQ(dir.entries[0].listedHeight, 256);
    EXPECT_EQ(dir.entries[1].listedWidth, 48);
    EXPECT_EQ(dir.entries[1].listedHeight, 256);
}

// A bitmap entry of side x side, every pixel one colour: a 1-bit one of palette entry 0, or a 32-bit
// one, opaque.
std::vector<std::uint8_t> FlatBitmap(int side, int bits, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::size_t row = (static_cast<std::size_t>(side) * bits + 31) / 32 * 4;
    const std::size_t mask = (static_cast<std::size_t>(side) + 31) / 32 * 4;
    const std::size_t palette = bits == 1 ? 8 : 0;
    std::vector<std::uint8_t> e(40 + palette + (row + mask) * side, 0);
    e[0] = 40;
    e[4] = static_cast<std::uint8_t>(side);
    e[8] = static_cast<std::uint8_t>(2 * side);
    e[12] = 1;
    e[14] = static_cast<std::uint8_t>(bits);
    if (bits == 1) {
        e[40] = b, e[41] = g, e[42] = r; // entry 0; every index bit 0
    } else {
        for (std::size_t p = 0; p < static_cast<std::size_t>(side) * side; ++p) {
            std::uint8_t* px = &e[40 + 4 * p];
            px[0] = b, px[1] = g, px[2] = r, px[3] = 0xFF;
        }
    }
    return e;
}

std::vector<std::uint8_t> IconOf(const std::vector<std::vector<std::uint8_t>>& entries) {
    std::vector<std::uint8_t> file(6 + 16 * entries.size(), 0);
    file[2] = 1;
    file[4] = static_cast<std::uint8_t>(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        for (int i = 0; i < 4; ++i) {
            file[6 + 16 * k + 8 + i] = static_cast<std::uint8_t>(entries[k].size() >> (8 * i));
            file[6 + 16 * k + 12 + i] = static_cast<std::uint8_t>(file.size() >> (8 * i));
        }
        file.insert(file.end(), entries[k].begin(), entries[k].end());
    }
    return file;
}

// With --fit the largest entry is scaled; of two as large, the one of more colours, whichever comes
// first.
TEST(IconReader, FitTakesTheLargestEntryAndOfTwoAsLargeTheDeeperOne) {
    const auto white1 = FlatBitmap(48, 1, 0xFF, 0xFF, 0xFF);
    const auto red32 = FlatBitmap(48, 32, 0xAA, 0x00, 0x00);
    const auto small32 = FlatBitmap(16, 32, 0x00, 0xAA, 0x00);
    const struct {
        const char* name;
        std::vector<std::vector<std::uint8_t>> entries;
        std::vector<std::uint8_t> rgba; // every pixel of the 32 x 32 picture
    } cases[] = {
        {"1-bit, then 32-bit", {white1, red32}, {0xAA, 0x00, 0x00, 0xFF}},
        {"32-bit, then 1-bit", {red32, white1}, {0xAA, 0x00, 0x00, 0xFF}},
        {"a smaller deeper one", {small32, white1}, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        const IconPicture icon = ReadIconPicture(IconOf(c.entries), true);
        ASSERT_EQ(icon.error, "") << c.name;
        ASSERT_EQ(icon.picture.rgba.size(), 32u * 32 * 4) << c.name;
        for (std::size_t p = 0; p < 32 * 32; ++p)
            ASSERT_EQ(std::vector<std::uint8_t>(icon.picture.rgba.begin() + 4 * p,
                                                icon.picture.rgba.begin() + 4 * p + 4),
                      c.rgba)
                << c.name << ", pixel " << p;
    }
}

} // namespace
