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
    const DecodedPng pixels = DecodeIconEntry(bytes, e);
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
                const DecodedPng p = DecodeIconEntry(bytes, e);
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

} // namespace
