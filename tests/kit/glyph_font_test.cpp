// The banner font: its table layout, the four drawing styles and the banner texts.
#include "kit/glyph_font.h"
#include "kit/widgets.h"
#include "kit_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using kit_test::Pixel;
using kit_test::PixelsOf;
using kit_test::StartScreen;

namespace {

// Glyph numbers start at 1 and each glyph takes ten bytes, one per row, so glyph g begins at byte
// 10 * (g - 1). A row is seven pixels wide with the leftmost in bit 0x40, which leaves bit 0x80
// with no column to land in.
TEST(GlyphTable, RowsUseSevenBitsAndEveryGlyphButTheBlankShowsSomething) {
    for (std::size_t i = 0; i < GlyphTable.size(); ++i) EXPECT_EQ(GlyphTable[i] & 0x80, 0) << "byte " << i;
    const int blank = GlyphNumberOf(' ');
    ASSERT_GE(blank, 1);
    for (int g = 1; g <= GlyphCount; ++g) {
        int set = 0;
        // This counts rows with at least one pixel, not pixels.
        for (int r = 0; r < 10; ++r) set += GlyphTable[10 * (g - 1) + r] != 0;
        if (g == blank) {
            EXPECT_EQ(set, 0);
        } else {
            EXPECT_GT(set, 0) << "glyph " << g;
        }
    }
}

TEST(GlyphTable, CapitalsDigitsAndBlankHaveDistinctGlyphs) {
    const std::string shown = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.!:/";
    // The extra slot lets a glyph number index the array directly. The two assertions in the loop
    // stop the test before a bad number could index outside it.
    std::array<bool, GlyphCount + 1> used{};
    for (const char c : shown) {
        const int g = GlyphNumberOf(c);
        ASSERT_GE(g, 1) << "'" << c << "'";
        ASSERT_LE(g, GlyphCount);
        EXPECT_FALSE(used[g]) << "'" << c << "' shares glyph " << g;
        used[g] = true;
    }
    // A character without a glyph gives 0, and lower case is among them, so turning text into
    // capitals is left to BannerOf.
    EXPECT_EQ(GlyphNumberOf('a'), 0);
    EXPECT_EQ(GlyphNumberOf('~'), 0);
}

TEST(GlyphTable, BannerSpellsTextPaddedWithBlank) {
    const auto banner = BannerOf("Ktp naar ico~");
    const int blank = GlyphNumberOf(' ');
    // The '~' has no glyph and becomes a blank in its own position; it is not dropped.
    const std::string spelled = "KTP NAAR ICO ";
    for (std::size_t i = 0; i < banner.size(); ++i) {
        const int expected = i < spelled.size() ? GlyphNumberOf(spelled[i]) : blank;
        EXPECT_EQ(banner[i], expected) << "position " << i;
    }
    // Forty letters leave no position for the padding, and the excess is cut off.
    const auto longer = BannerOf(std::string(40, 'A'));
    for (const auto g : longer) EXPECT_EQ(g, GlyphNumberOf('A'));
}

// Where row r of a glyph drawn at (0, 0) lands, per style, as the glyph's table of shapes gives it.
struct StyleShape {
    int style;
    std::array<int, 10> line;
    std::array<int, 10> shiftLeft;
};
constexpr std::array<int, 10> Rows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 10> NoShift = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Row r moves left by (r + 1) / 2 in whole numbers: row 1 by 1, row 2 by 1, row 9 by 5.
constexpr std::array<int, 10> Slant = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
const StyleShape Shapes[] = {
    {0, Rows, NoShift},
    {1, Rows, Slant},
    {2, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, NoShift},
    {3, {0, 2, 3, 5, 6, 8, 9, 11, 12, 14}, Slant},
    {7, Rows, NoShift}, // any other style draws plain
};

class DrawGlyphTest : public ::testing::Test {
  protected:
    void SetUp() override { StartScreen(); }
};

// Unslanted columns run from x + 5 to x + 11, and a full slant of 5 brings the leftmost to x. The
// probed rectangle is wider than that and than the lowest line, y + 19, so stray pixels around a
// glyph fail the comparison too.
TEST_F(DrawGlyphTest, EveryGlyphInEveryStyleSetsExactlyItsRowsPixels) {
    constexpr int x = 100, y = 200;
    for (const StyleShape& shape : Shapes) {
        for (int g = 1; g <= GlyphCount; ++g) {
            std::set<Pixel> expected;
            for (int r = 0; r < 10; ++r) {
                const int row = GlyphTable[10 * (g - 1) + r];
                for (int k = 0; k < 7; ++k)
                    if (row & (0x40 >> k))
                        expected.insert({x + 5 - shape.shiftLeft[r] + k, y + shape.line[r]});
            }
            DrawGlyph(x, y, g, 13, shape.style);
            EXPECT_EQ(PixelsOf(13, x - 2, y - 2, x + 14, y + 22), expected)
                << "glyph " << g << " style " << shape.style;
            // Without this the next glyph's probe would also find this one's pixels.
            ClearViewPort();
        }
    }
}

TEST_F(DrawGlyphTest, StylesSpanTheirLines) {
    // A glyph with a pixel on every row would show all lines; compose the line sets over all glyphs.
    const std::set<int> expectedLines[] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        {1, 3, 5, 7, 9, 11, 13, 15, 17, 19},
        {0, 2, 3, 5, 6, 8, 9, 11, 12, 14},
    };
    for (int style = 0; style < 4; ++style) {
        // The glyphs are drawn over each other on purpose: a line counts as used if any one glyph
        // has a pixel there.
        for (int g = 1; g <= GlyphCount; ++g) DrawGlyph(100, 100, g, 15, style);
        std::set<int> lines;
        for (const auto& [px, py] : PixelsOf(15, 90, 90, 120, 130)) lines.insert(py - 100);
        EXPECT_EQ(lines, expectedLines[style]) << "style " << style;
        ClearViewPort();
    }
}

TEST_F(DrawGlyphTest, GlyphHasNoBackgroundAndBannerCopiesOverlap) {
    const int g = GlyphNumberOf('A');
    FillBlock(90, 90, 130, 130, 4);
    DrawGlyph(100, 100, g, 15, 0);
    // The grey copy comes second, one pixel down and right, so it wins wherever the two cross.
    DrawGlyph(101, 101, g, 7, 0);
    const auto white = PixelsOf(15, 90, 90, 130, 130);
    const auto grey = PixelsOf(7, 90, 90, 130, 130);
    EXPECT_FALSE(white.empty());
    for (const auto& [px, py] : white) {
        EXPECT_GE(px, 105);
        EXPECT_LE(px, 111);
        EXPECT_FALSE(grey.contains({px, py}));
    }
    // Everything else keeps the background.
    EXPECT_EQ(PixelsOf(4, 90, 90, 130, 130).size() + white.size() + grey.size(), 41u * 41u);
}

// 0 is also what GlyphNumberOf gives for an unknown character, so such a number can reach
// DrawGlyph in normal use.
TEST_F(DrawGlyphTest, NumbersOutsideTheTableDrawNothing) {
    for (const int g : {0, -1, GlyphCount + 1, 255}) DrawGlyph(100, 100, g, 15, 0);
    EXPECT_TRUE(PixelsOf(15, 90, 90, 130, 130).empty());
}

} // namespace
