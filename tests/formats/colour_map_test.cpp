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

// Each pixel is blended over black first, and rounded, before the mean: 200 at alpha 128 is
// 200 * 128 / 255 = 100.4, so 100; 127 at alpha 1 is 0.498, so 0 however many there are, and 128 at
// alpha 1 is 0.502, so 1. Whole factors (64) and others (48) alike.
TEST(ColourMap, PixelsAreBlendedOverBlackBeforeAveraging) {
    const struct {
        std::uint8_t value, alpha, expected;
    } cases[] = {{200, 128, 100}, {127, 1, 0}, {128, 1, 1}, {255, 255, 255}, {90, 0, 0}};
    for (const auto& c : cases)
        for (const int side : {64, 48}) {
            const RgbaPicture out = ScaleByArea(Filled(side, side, c.value, c.alpha), 32, 32);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(out.rgba[k], c.expected) << int{c.value} << " at " << int{c.alpha} << ", " << side;
            EXPECT_EQ(out.rgba[3], 255) << side;
        }
}

} // namespace

namespace {

// For a grey, the red-mean weights sum to 8 + 255/256 whatever the red mean, so the nearest screen grey
// is the nearest in value: 85 (index 8) below 127.5, 170 (index 7) above. The first row runs left to
// right, each pixel owed 7/16 of 95% of its left neighbour's error:
//   128: 128 -> 170, owing -17.46; 110.54 -> 85, owing 10.62; 138.62 -> 170, -13.04; 114.96 -> 85,
//        12.45; 140.45 -> 170, -12.28; 115.72 -> 85.
//   116: 116 -> 85, owing 12.88; 128.88 -> 170, -17.09; 98.91 -> 85, 5.78; 121.78 -> 85, 15.29;
//        131.29 -> 170.
// Undithered, 128 is all 170 and 116 all 85. Colours of the last row (no error reaches back up) make
// the picture one of more than 16 colours, which alone is dithered.
TEST(ColourMap, DitheringAGreyMixesTheGreysEitherSide) {
    struct Case {
        std::uint8_t grey;
        std::vector<std::uint8_t> firstRow, undithered;
    };
    const Case cases[] = {{128, {7, 8, 7, 8, 7, 8}, {7, 7, 7}}, {116, {8, 7, 8, 8, 7}, {8, 8, 8}}};
    for (const Case& c : cases) {
        RgbaPicture p = Filled(32, 32, c.grey, 255);
        for (int x = 0; x < 20; ++x) SetGrey(p, x, 31, static_cast<std::uint8_t>(3 * x));
        const PixelGrid dithered = MapToGrid(p, true);
        for (std::size_t x = 0; x < c.firstRow.size(); ++x) EXPECT_EQ(dithered[0][x], c.firstRow[x]) << x;
        const PixelGrid plain = MapToGrid(p, false);
        for (std::size_t x = 0; x < c.undithered.size(); ++x) EXPECT_EQ(plain[0][x], c.undithered[x]) << x;
    }
}

// Black but for grey 110 at the end of the first row and 120, 107, 120 at the end of the second. The
// 110 shows as 85 and leaves 25 * 0.95 = 23.75: 5/16 of it (7.42) to the pixel below, 3/16 (4.45) below
// left. The second row runs right to left, starting there: 127.42 -> 85 (carried whole, 7.81 would
// have made it 170), owing 7/16 of 42.42 * 0.95, 17.63, to its left: 107 + 4.45 + 17.63 = 129.08 -> 170
// (1/16 below left would have made it 85), owing -17.01: 102.99 -> 85, then black stays black.
TEST(ColourMap, DitheringRunsEachRowTheOtherWayAndCarriesMostOfTheError) {
    RgbaPicture p = Filled(32, 32, 0, 255);
    SetGrey(p, 31, 0, 110);
    SetGrey(p, 31, 1, 120);
    SetGrey(p, 30, 1, 107);
    SetGrey(p, 29, 1, 120);
    for (int x = 0; x < 20; ++x) SetGrey(p, x, 31, static_cast<std::uint8_t>(3 * x + 1));
    const PixelGrid dithered = MapToGrid(p, true);
    EXPECT_EQ(dithered[0][31], 8);
    EXPECT_EQ(dithered[0][30], 0);
    const std::uint8_t secondRow[4] = {0, 8, 7, 8}; // x = 28 to 31
    for (int x = 28; x < 32; ++x) EXPECT_EQ(dithered[1][x], secondRow[x - 28]) << x;
}

// A picture in one screen colour (but for its last row) owes no error anywhere: it stays that colour.
TEST(ColourMap, DitheringLeavesExactScreenColoursAsTheyAre) {
    RgbaPicture p = Filled(32, 32, 170, 255);
    for (int x = 0; x < 20; ++x) SetGrey(p, x, 31, static_cast<std::uint8_t>(3 * x));
    const PixelGrid dithered = MapToGrid(p, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(dithered[y][x], 7) << x << "," << y;
}

// Only a picture of more than 16 colours is dithered: grey 128 with 15 other greys in its last row is
// mapped colour by colour, the first row all 170 (index 7); with 16 others its first row mixes 170 and
// 85 (index 8), as above.
TEST(ColourMap, DitheringTakesOnlyPicturesOfMoreThanSixteenColours) {
    const struct {
        int others;
        std::uint8_t second; // the first row's second pixel
    } cases[] = {{15, 7}, {16, 8}};
    for (const auto& c : cases) {
        RgbaPicture p = Filled(32, 32, 128, 255);
        for (int x = 0; x < c.others; ++x) SetGrey(p, x, 31, static_cast<std::uint8_t>(3 * x));
        EXPECT_EQ(MapToGrid(p, true)[0][1], c.second) << c.others;
    }
}

} // namespace
