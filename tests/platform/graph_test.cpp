// Graphics mode, lines, rectangles, bars and fill patterns, pixels, colours and clipping.
#include "graph_fixture.h"
#include "platform/host/graph.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

TEST_F(GraphTest, InitGraphClearsTheScreenAndClearViewPortBlanksIt) {
    EXPECT_TRUE(GraphActive());
    EXPECT_EQ(CountSet(0, 0, 639, 479), 0);
    // The screen is already blank at this point, so it needs something on it before ClearViewPort
    // can be seen to work.
    Fill(0, 0, 639, 479, 7);
    ClearViewPort();
    EXPECT_EQ(CountSet(0, 0, 639, 479), 0);
}

TEST_F(GraphTest, CloseGraphLeavesGraphicsMode) {
    CloseGraph();
    EXPECT_FALSE(GraphActive());
}

// With no adapter InitGraph leaves graphics off, so Line itself has to end the child with code 1;
// the exit with 99 is reached only if Line returns, and then the test fails. The flush before dup2
// sends text still in the buffer to the old standard output, keeping it out of the stream that is
// matched.
TEST_F(GraphTest, DrawingWithoutGraphicsModeEndsTheProgram) {
    // The message goes to standard output; the death test sees only the error stream, so the child
    // points its standard output there first.
    EXPECT_EXIT(
        {
            ReplaySetUp({.vga = false});
            int driver = VGA;
            int mode = VGAHi;
            InitGraph(driver, mode, "resultaat");
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Line(0, 0, 10, 10);
            std::exit(99);
        },
        testing::ExitedWithCode(1), "BGI Error: Graphics not initialized \\(use InitGraph\\)\n");
}

TEST_F(GraphTest, WithoutAnAdapterInitGraphLeavesGraphicsOff) {
    // Replaces the set-up made by the fixture, so GraphActive has to become false and not just
    // stay so.
    ReplaySetUp({.vga = false});
    int driver = VGA;
    int mode = VGAHi;
    InitGraph(driver, mode, "resultaat");
    EXPECT_FALSE(GraphActive());
}

TEST_F(GraphTest, DrawingBumpsTheVideoGeneration) {
    const auto before = VideoGeneration();
    PutPixel(1, 1, 4);
    // Only growth is required, not a step of one, so a drawing call may count more than once.
    EXPECT_GT(VideoGeneration(), before);
}

TEST_F(GraphTest, ColoursCountByTheirLowFourBits) {
    struct Case {
        int colour;
        int drawn;
    };
    // 21 is 16 + 5 and draws as 5; 1C hex is 28 and draws as 12. 16 comes straight after 5 at the
    // same places, so colour 0 must really be drawn over the earlier pixels. Each case goes
    // through the line colour, PutPixel and the fill colour.
    for (const Case c : {Case{5, 5}, Case{16, 0}, Case{21, 5}, Case{255, 15}, Case{0x1C, 12}}) {
        SCOPED_TRACE(c.colour);
        SetColor(c.colour);
        Line(0, 0, 3, 0);
        EXPECT_EQ(At(0, 0), c.drawn);
        PutPixel(5, 5, c.colour);
        EXPECT_EQ(At(5, 5), c.drawn);
        EXPECT_EQ(GetPixel(5, 5), c.drawn);
        SetFillStyle(SolidFill, c.colour);
        Bar(10, 10, 12, 12);
        EXPECT_EQ(At(11, 11), c.drawn);
    }
}

TEST_F(GraphTest, PixelsOffTheScreenAreIgnored) {
    PutPixel(3, 3, 9);
    const auto before = Screen();
    // In a buffer stored row after row, (640, 0) would be the first pixel of row 1 and (-1, 0)
    // would lie before the start. Each coordinate thus needs its own range check, and comparing
    // the whole screen finds a write that wrapped round.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-30000, 30000}}) {
        PutPixel(x, y, 15);
        EXPECT_EQ(GetPixel(x, y), 0);
    }
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(GetPixel(3, 3), 9);
}

TEST_F(GraphTest, LinesIncludeBothEndsInEveryDirection) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {10, 10, 20, 10}, {20, 10, 10, 10}, {10, 10, 10, 30}, {10, 30, 10, 10}, {10, 10, 30, 30},
        {30, 30, 10, 10}, {10, 10, 40, 17}, {40, 17, 10, 10}, {10, 10, 17, 40}, {17, 40, 10, 10},
        {40, 10, 10, 17}, {10, 40, 17, 10}, {15, 15, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        ClearViewPort();
        SetColor(14);
        Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(At(c.x1, c.y1), 14);
        EXPECT_EQ(At(c.x2, c.y2), 14);
        // One pixel per step of the longer axis, all inside the line's bounding box.
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
        // From (10,10) to (40,17) the longer axis gives 30 + 1 = 31 pixels. Finding the same count
        // in the bounding box and on the whole screen shows that none lies outside; the single
        // point gives 1.
        EXPECT_EQ(
            CountSet(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)),
            steps);
        EXPECT_EQ(CountSet(0, 0, 639, 479), steps);
        // Every column (or row) of the longer axis holds exactly one pixel of it.
        const bool xMajor = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
        // The total alone would accept a gap in one column made up for by two pixels in another,
        // so each column or row is counted separately. On an exact diagonal both axes are equally
        // long and x is taken.
        for (int k = 0; k < steps; ++k) {
            const int at = (xMajor ? std::min(c.x1, c.x2) : std::min(c.y1, c.y2)) + k;
            const int n = xMajor ? CountSet(at, 0, at, 479) : CountSet(0, at, 639, at);
            EXPECT_EQ(n, 1) << "at " << at;
        }
    }
}

TEST_F(GraphTest, LinesTakeTheMinorStepAtAnExactHalf) {
    // Step k of the longer axis puts the shorter one at k * minor / major rounded to the nearest, a
    // half going on towards the end point; so a line drawn the other way round may differ at the halves.
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    };
    // From (10,10) to (16,13) step 5 gives 2.5, which goes on to 3, so column 15 gets row 13.
    // Drawn back from (16,13), step 1 gives 0.5 towards row 10, so the same column gets row 12.
    const Case cases[] = {
        {10, 10, 12, 11, {{10, 10}, {11, 11}, {12, 11}}},
        {12, 11, 10, 10, {{12, 11}, {11, 10}, {10, 10}}},
        {10, 10, 11, 12, {{10, 10}, {11, 11}, {11, 12}}},
        {11, 12, 10, 10, {{11, 12}, {10, 11}, {10, 10}}},
        {10, 10, 14, 11, {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 11}}},
        {10, 10, 16, 13, {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}, {15, 13}, {16, 13}}},
        {16, 13, 10, 10, {{16, 13}, {15, 12}, {14, 12}, {13, 11}, {12, 11}, {11, 10}, {10, 10}}},
        {20, 10, 18, 11, {{20, 10}, {19, 11}, {18, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        ClearViewPort();
        SetColor(9);
        Line(c.x1, c.y1, c.x2, c.y2);
        for (const auto& [x, y] : c.pixels) EXPECT_EQ(At(x, y), 9) << x << "," << y;
        // The listed pixels are the complete line, so an equal count rules out extra ones.
        EXPECT_EQ(CountSet(0, 0, 639, 479), static_cast<int>(c.pixels.size()));
    }
}

TEST_F(GraphTest, LinesAreClippedToTheScreen) {
    SetColor(3);
    Line(-100, 10, 700, 10);
    EXPECT_EQ(CountSet(0, 10, 639, 10), 640);
    EXPECT_EQ(CountSet(0, 0, 639, 479), 640);
    ClearViewPort();
    Line(-30000, -30000, 30000, 30000);
    // The diagonal leaves the screen at the bottom after (479,479), which makes 480 pixels and not
    // 640.
    EXPECT_EQ(CountSet(0, 0, 639, 479), 480);
    for (int i = 0; i < 480; ++i) EXPECT_EQ(At(i, i), 3);
    ClearViewPort();
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    // The distance from Min to Max is 2^32 - 1, which an int cannot hold, and walking so many
    // steps one at a time would be far too slow for a line with at most 640 visible pixels.
    Line(Min, 7, Max, 7);
    Line(Min, Min, Max, Max); // through (0, 0) after 2^31 steps: the diagonal again
    EXPECT_EQ(CountSet(0, 7, 639, 7), 640);
    // The level line has 640 pixels and the diagonal 480, but both contain (7,7), so one is
    // counted once only.
    EXPECT_EQ(CountSet(0, 0, 639, 479), 640 + 479);
    ClearViewPort();
    // The first line stays left of column 0 while crossing every screen row, and the second stays
    // right of column 639. Moving their ends to the nearest edge would wrongly draw something.
    Line(-50, -50, -10, 600);
    Line(700, 0, 900, 479);
    EXPECT_EQ(CountSet(0, 0, 639, 479), 0);
}

TEST_F(GraphTest, RectangleDrawsItsFourSidesOnly) {
    Fill(0, 0, 60, 60, 1);
    SetColor(12);
    // The corners are given bottom right first. The pixels checked afterwards, one inside and two
    // just outside, must keep the background colour 1.
    Rectangle(50, 40, 10, 20);
    for (int x = 10; x <= 50; ++x) {
        EXPECT_EQ(At(x, 20), 12);
        EXPECT_EQ(At(x, 40), 12);
    }
    for (int y = 20; y <= 40; ++y) {
        EXPECT_EQ(At(10, y), 12);
        EXPECT_EQ(At(50, y), 12);
    }
    EXPECT_EQ(At(30, 30), 1);
    EXPECT_EQ(At(9, 20), 1);
    EXPECT_EQ(At(51, 40), 1);
    Rectangle(600, 450, 700, 500); // the sides that are on the screen are drawn
    EXPECT_EQ(At(639, 450), 12);
    EXPECT_EQ(At(600, 479), 12);
}

TEST_F(GraphTest, BarTakesItsCornersInAnyOrderAndIsClipped) {
    struct Case {
        int x1, y1, x2, y2;
    };
    for (const Case c : {Case{5, 6, 9, 8}, Case{9, 8, 5, 6}, Case{9, 6, 5, 8}, Case{5, 8, 9, 6}}) {
        ClearViewPort();
        Fill(c.x1, c.y1, c.x2, c.y2, 10);
        // Columns 5 to 9 and rows 6 to 8 make 5 * 3 = 15 pixels whichever corners are given; an
        // equal count on the whole screen means nothing was drawn elsewhere.
        EXPECT_EQ(CountSet(5, 6, 9, 8), 15);
        EXPECT_EQ(CountSet(0, 0, 639, 479), 15);
    }
    ClearViewPort();
    // Clipping leaves columns 0 to 2 by rows 0 to 1, which is 6 pixels, and the 10 x 10 corner at
    // the bottom right, 106 in all.
    Fill(-10, -10, 2, 1, 4);
    Fill(630, 470, 9999, 9999, 4);
    EXPECT_EQ(CountSet(0, 0, 639, 479), 3 * 2 + 10 * 10);
    EXPECT_EQ(At(639, 479), 4);
    // Bars wholly outside must add nothing. Clamping both corners to the screen would instead
    // leave a strip in column 639 or row 0.
    Fill(700, 0, 800, 10, 4);
    Fill(0, -20, 10, -1, 4);
    EXPECT_EQ(CountSet(0, 0, 639, 479), 3 * 2 + 10 * 10);
}

TEST_F(GraphTest, InterleavePatternIsAnchoredAtTheScreenOrigin) {
    // Even rows CC hex, odd rows 33 hex, bit 7 the column with x mod 8 = 0; clear bits draw colour 0
    // over what was there.
    struct Case {
        int x1, y1, x2, y2;
    };
    for (const Case c : {Case{0, 0, 31, 3}, Case{3, 5, 20, 12}, Case{617, 470, 639, 479}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1);
        // Colour 7 differs from both 8 and 0, so a pixel the bar skipped is told apart from one
        // drawn with a clear bit.
        Fill(0, 0, 639, 479, 7);
        SetFillStyle(InterleaveFill, 8);
        Bar(c.x1, c.y1, c.x2, c.y2);
        for (int y = c.y1; y <= c.y2; ++y) {
            // CC hex sets columns 0, 1, 4 and 5 of each eight, 33 hex the other four. In the bar
            // from (3,5), pixel (4,5) is in an odd row with its bit clear and gets 0; a pattern
            // counted from the bar's own corner would set it.
            const unsigned bits = y % 2 == 0 ? 0xCC : 0x33;
            for (int x = c.x1; x <= c.x2; ++x) {
                const bool set = (bits << (x % 8)) & 0x80;
                ASSERT_EQ(At(x, y), set ? 8 : 0) << x << "," << y;
            }
        }
        if (c.x1 > 0) {
            EXPECT_EQ(At(c.x1 - 1, c.y1), 7);
        }
        if (c.y2 < 479) {
            EXPECT_EQ(At(c.x2, c.y2 + 1), 7);
        }
    }
}

} // namespace
