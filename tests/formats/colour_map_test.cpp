#include "formats/colour_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

RgbaPicture Filled(int width, int height, std::uint8_t value, std::uint8_t alpha) {
    RgbaPicture p{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, value)};
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = alpha;
    return p;
}

void SetGrey(RgbaPicture& p, int x, int y, std::uint8_t v) {
    std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    px[0] = px[1] = px[2] = v;
}

// Sources a whole number of times the output: the mean of each block, halves rounded up.
TEST(ColourMap, WholeFactorsTakeTheRoundedMeanOfEachBlock) {
    struct Case {
        int factor;
        std::vector<std::uint8_t> block; // row by row; the rest of the block is 10
        std::uint8_t expected;
    };
    const Case cases[] = {
        {2, {10, 11, 11, 11}, 11},                     // 10.75
        {2, {10, 10, 11, 11}, 11},                     // 10.5: up
        {2, {10, 10, 10, 11}, 10},                     // 10.25
        {3, {15}, 11},                                 // 95 / 9 = 10.56
        {3, {14}, 10},                                 // 94 / 9 = 10.44
        {4, {255, 255, 255, 255, 255, 255, 255}, 117}, // (7 255 + 9 10) / 16 = 117.19
        {8, {74}, 11},                                 // (63 10 + 74) / 64 = 11.0
        {8, {42}, 11},                                 // 672 / 64 = 10.5: up
        {8, {41}, 10},                                 // 671 / 64 = 10.48
    };
    for (const Case& c : cases) {
        RgbaPicture p = Filled(32 * c.factor, 32 * c.factor, 10, 255);
        // The block of output pixel (1, 2).
        for (std::size_t i = 0; i < c.block.size(); ++i)
            SetGrey(p, c.factor + static_cast<int>(i) % c.factor,
                    2 * c.factor + static_cast<int>(i) / c.factor, c.block[i]);
        const RgbaPicture out = ScaleByArea(p, 32, 32);
        const std::size_t at = (2 * 32 + 1) * 4;
        EXPECT_EQ(out.rgba[at], c.expected) << c.factor << " " << c.block.size();
        EXPECT_EQ(out.rgba[at + 2], c.expected);
        EXPECT_EQ(out.rgba[at + 3], 255);
        EXPECT_EQ(out.rgba[0], 10); // the other blocks
    }
}

// 33 columns into 32: the last output pixel covers 1/32 of column 31 and all of column 32.
TEST(ColourMap, APartlyCoveredPixelCountsByTheShareCovered) {
    RgbaPicture p = Filled(33, 32, 0, 255);
    for (int y = 0; y < 32; ++y) SetGrey(p, 32, y, 200);
    const RgbaPicture out = ScaleByArea(p, 32, 32);
    EXPECT_EQ(out.rgba[31 * 4], 194); // 200 / (33 / 32) = 193.9
    EXPECT_EQ(out.rgba[30 * 4], 0);
    // Rows likewise, under columns that divide evenly.
    RgbaPicture tall = Filled(64, 33, 0, 255);
    for (int x = 0; x < 64; ++x) SetGrey(tall, x, 32, 200);
    const RgbaPicture down = ScaleByArea(tall, 32, 32);
    EXPECT_EQ(down.rgba[(31 * 32 + 5) * 4], 194);
    EXPECT_EQ(down.rgba[(30 * 32 + 5) * 4], 0);
}

// Each pixel is blended over black first: 200 at alpha 128 is 200 * 128 / 255 = 100.4, so 100.
TEST(ColourMap, PixelsAreBlendedOverBlackBeforeAveraging) {
    for (const int side : {64, 48}) {
        const RgbaPicture out = ScaleByArea(Filled(side, side, 200, 128), 32, 32);
        EXPECT_EQ(out.rgba[0], 100) << side;
        EXPECT_EQ(out.rgba[3], 255) << side;
    }
}

} // namespace
