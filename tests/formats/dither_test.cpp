#include "formats/colour_map.h"
#include "formats/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

struct Colour {
    std::uint8_t r, g, b;
};

RgbaPicture Filled(Colour c) {
    RgbaPicture p{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 255)};
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = c.r;
        p.rgba[i + 1] = c.g;
        p.rgba[i + 2] = c.b;
    }
    return p;
}

void Set(RgbaPicture& p, int x, int y, Colour c) {
    std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4];
    px[0] = c.r;
    px[1] = c.g;
    px[2] = c.b;
}

// Greys 0, 3, ... 57 along the last row make any picture one of more than 16 colours, which alone is
// dithered; the rows above are what the tests look at.
void AddManyColours(RgbaPicture& p) {
    for (int x = 0; x < 20; ++x) {
        const auto v = static_cast<std::uint8_t>(3 * x);
        Set(p, x, 31, {v, v, v});
    }
}

std::set<int> IndicesIn(const PixelGrid& grid, int x0, int x1, int y0, int y1) {
    std::set<int> seen;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            seen.insert(grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    return seen;
}

// A saturated colour's error, carried into a grey beside it, once made speckles of red, cyan or yellow
// there. A grey area away from the edge (two pixels on) is dithered with the greys either side of it
// alone: 200 lies between 170 (index 7) and 255 (15), 60 between black and 85 (8); both of each pair
// show, as neither grey is a screen colour.
TEST(Dither, AGreyBesideASaturatedColourStaysGrey) {
    const Colour saturated[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 255}};
    struct Grey {
        std::uint8_t value;
        std::set<int> either;
    };
    const Grey greys[] = {{200, {7, 15}}, {60, {0, 8}}};
    for (const Colour s : saturated)
        for (const Grey& g : greys) {
            RgbaPicture p = Filled({g.value, g.value, g.value});
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 16; ++x) Set(p, x, y, s);
            AddManyColours(p);
            const PixelGrid grid = MapToGrid(p, true);
            EXPECT_EQ(IndicesIn(grid, 18, 32, 0, 29), g.either)
                << int(s.r) << "," << int(s.g) << "," << int(s.b) << " beside " << int(g.value);
        }
}

// A flat grey between the two screen greys 85 and 170, seen from a little way off, is itself: the
// mean of the dithered area (two pixels in from its edges) is within one step of it.
TEST(Dither, AFlatGreyKeepsItsMean) {
    for (const int grey : {100, 112, 128, 144}) {
        const auto v = static_cast<std::uint8_t>(grey);
        RgbaPicture p = Filled({v, v, v});
        AddManyColours(p);
        const PixelGrid grid = MapToGrid(p, true);
        double sum = 0;
        int n = 0;
        for (std::size_t y = 2; y < 28; ++y)
            for (std::size_t x = 2; x < 30; ++x, ++n) {
                const int index = grid[y][x];
                ASSERT_TRUE(index == 7 || index == 8) << grey << " at " << x << "," << y << ": " << index;
                sum += index == 7 ? 170 : 85;
            }
        EXPECT_NEAR(sum / n, grey, 1.0) << grey;
    }
}

// A soft-edged crimson ring on black, as a logo scaled down has: the crimson fades into the black over a
// few pixels, in many shades. Grey goes into no crimson, so none shows anywhere. Where the picture is
// black or too faint to show as more than black (under 3/8 of the crimson), a pixel may take black or
// the red or light red of the ring beside it; a blue or grey pixel there, which mixes into no black, is
// a speckle of a colour found nowhere near it. The faint edge is still dithered, not rounded to black.
TEST(Dither, ASoftEdgeOnBlackTakesOnlyTheColoursOfTheEdge) {
    const Colour crimson{215, 7, 81};
    RgbaPicture p = Filled({0, 0, 0});
    std::array<double, 32 * 32> share{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double off = std::abs(std::hypot(x - 15.5, y - 15.5) - 9.0);
            const double a = std::clamp(1.0 - (off - 1.0) / 4.0, 0.0, 1.0);
            auto shade = [a](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * a)); };
            Set(p, x, y, {shade(crimson.r), shade(crimson.g), shade(crimson.b)});
            share[static_cast<std::size_t>(y * 32 + x)] = a;
        }
    const PixelGrid grid = MapToGrid(p, true);
    const std::set<int> blackOrRed = {0, 4, 12};
    int redInTheFaint = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int index = grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            EXPECT_TRUE(index != 7 && index != 8) << x << "," << y << ": grey " << index;
            if (share[static_cast<std::size_t>(y * 32 + x)] >= 0.375) continue;
            EXPECT_TRUE(blackOrRed.count(index)) << x << "," << y << ": " << index;
            redInTheFaint += index == 4 && share[static_cast<std::size_t>(y * 32 + x)] > 0;
        }
    EXPECT_GT(redInTheFaint, 10);
}

// A grey a hair off a screen grey is that grey: of a mix, each of the two must take at least 1/16. Each
// grey here has only greys near it, and only one mix, of the two screen greys either side of it:
//   172: 170 and 255, white's share (172 - 170) / 85 = 0.024, under 1/16 (0.0625): all 170.
//   175: 5 / 85 = 0.059, under 1/16: all 170.        176: 6 / 85 = 0.071, over: some white shows.
//   249: 79 / 85 = 0.929, 170's share 0.071: some 170 shows.
//   250: 80 / 85 = 0.941, 170's share 0.059: all white. 252: 82 / 85 = 0.965: all white.
TEST(Dither, AColourAHairOffAScreenColourIsThatColour) {
    const struct {
        std::uint8_t grey;
        std::set<int> shown; // the indices of the rows the last row's colours do not reach
    } cases[] = {{172, {7}}, {175, {7}}, {176, {7, 15}}, {249, {7, 15}}, {250, {15}}, {252, {15}}};
    for (const auto& c : cases) {
        RgbaPicture p = Filled({c.grey, c.grey, c.grey});
        AddManyColours(p);
        EXPECT_EQ(IndicesIn(MapToGrid(p, true), 0, 32, 0, 30), c.shown) << int{c.grey};
    }
}

// Blue 85 is as near black as blue 170 by the red-mean measure: red and green are 0 in all three and
// the blue differences are 85 and -85. Of two equally near the lower index is taken, so the first row
// (left to right, 7/16 of 95% of the error on) starts with black:
//   85 -> black (0), owing 80.75 * 7/16 = 35.33; 120.33 -> blue (1), owing -47.19 * 7/16 = -20.64;
//   64.36 -> black, owing 26.75; 111.75 -> blue.
// The second row runs right to left from the other end, owed the first row's error, likewise.
TEST(Dither, OfTwoEquallyNearColoursTheLowerIndexIsTaken) {
    RgbaPicture p = Filled({0, 0, 85});
    AddManyColours(p);
    const PixelGrid grid = MapToGrid(p, true);
    const std::array<int, 4> firstRow = {0, 1, 0, 1};
    for (std::size_t x = 0; x < firstRow.size(); ++x) EXPECT_EQ(grid[0][x], firstRow[x]) << x;
}

// Grey 30 shows as black (its CIELAB lightness 11.3 is 6.8 from black's, 17.9 from grey 85's), yet it
// is a mix of black and grey 85 (85's share 30 / 85 = 0.35), and a pixel takes its own colour's mix
// whatever it shows as; only of its neighbours does a dark pixel take just what each shows as. For a
// grey the red-mean measure is the difference of the values, so below 42.5 is black:
//   30 -> 0, owing 28.5 * 7/16 = 12.47; 42.47 -> 0 (just under), owing 40.35 * 7/16 = 17.65;
//   47.65 -> 85 (index 8), owing -35.48 * 7/16 = -15.52; 14.48 -> 0, owing 6.02; 36.02 -> 0, owing
//   14.97; 44.97 -> 85.
TEST(Dither, ADarkGreyThatShowsAsBlackStillMixesInItsGrey) {
    RgbaPicture p = Filled({30, 30, 30});
    AddManyColours(p);
    const PixelGrid grid = MapToGrid(p, true);
    const std::array<int, 6> firstRow = {0, 0, 8, 0, 0, 8};
    for (std::size_t x = 0; x < firstRow.size(); ++x) EXPECT_EQ(grid[0][x], firstRow[x]) << x;
    EXPECT_EQ(IndicesIn(grid, 0, 32, 0, 30), (std::set<int>{0, 8}));
}

// The mean CIELAB distance between two pictures seen from a little way off: each blurred by a Gaussian of
// one pixel's deviation (edges repeated), as the eye blurs a small icon.
double BlurredDistance(const std::vector<std::array<double, 3>>& a,
                       const std::vector<std::array<double, 3>>& b) {
    auto blurred = [](const std::vector<std::array<double, 3>>& p, int x, int y) {
        std::array<double, 3> sum{};
        double total = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const double w = std::exp(-(dx * dx + dy * dy) / 2.0);
                const auto& c =
                    p[static_cast<std::size_t>(std::clamp(y + dy, 0, 31) * 32 + std::clamp(x + dx, 0, 31))];
                for (std::size_t k = 0; k < 3; ++k) sum[k] += w * c[k];
                total += w;
            }
        const auto v = [&](std::size_t k) { return static_cast<std::uint8_t>(std::lround(sum[k] / total)); };
        return LabOf({v(0), v(1), v(2)});
    };
    double sum = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Lab p = blurred(a, x, y), q = blurred(b, x, y);
            sum +=
                std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
        }
    return sum / (32 * 32);
}

// A gradient from blue at the top to red at the bottom right, over green 80: no screen colour is near most
// of it. Undithered it is about 28 away from its source seen from off; error diffusion alone, which sends
// each pixel's error only forward and down, leaves about 10.7; taking each pixel in turn to whichever of its
// area's own colours brings the blurred result nearest, about 6.6.
TEST(Dither, AColourGradientSeenFromOffIsNearItsSource) {
    RgbaPicture p = Filled({0, 80, 0});
    std::vector<std::array<double, 3>> source;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Colour c{static_cast<std::uint8_t>(std::lround(255.0 * x * y / (31 * 31))), 80,
                           static_cast<std::uint8_t>(std::lround(255.0 * (31 - y) / 31))};
            Set(p, x, y, c);
            source.push_back({double(c.r), double(c.g), double(c.b)});
        }
    auto shown = [](const PixelGrid& grid) {
        std::vector<std::array<double, 3>> out;
        for (const auto& row : grid)
            for (const std::uint8_t i : row)
                out.push_back(
                    {double(ScreenColours[i].r), double(ScreenColours[i].g), double(ScreenColours[i].b)});
        return out;
    };
    const double dithered = BlurredDistance(source, shown(MapToGrid(p, true)));
    EXPECT_GT(BlurredDistance(source, shown(MapToGrid(p, false))), 20.0);
    EXPECT_LT(dithered, 8.5);
}

} // namespace
