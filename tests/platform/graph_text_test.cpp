// Text in the default bitmap font and the small stroked font, and the fonts' coverage.
#include "graph_fixture.h"

#include "platform/graph_fonts.h"
#include "platform/host/graph.h"
#include "tegelzet/status.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// TEGELZET's status-line hints are drawn at (5, 464) in the band below y 461 (tegelzet/status.h).
using tegelzet::StatusHints;

// The limits start out the wrong way round, so the first set pixel replaces all four. With nothing
// set they stay as they are, left 640 and right -1.
struct Box {
    int left = 640, top = 480, right = -1, bottom = -1;
};
// Finds the smallest box around all pixels of a colour other than 0, reading one byte per pixel,
// row after row. It needs a background of colour 0, so callers clear the screen first or draw on a
// blank one.
Box SetPixelsBox() {
    Box box;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (VideoMemory()[static_cast<std::size_t>(y) * ScreenWidth + x] != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TEST(DefaultFont, CoversPrintableAsciiWithDistinctGlyphs) {
    std::set<std::array<std::uint8_t, 8>> seen;
    for (int code = 0; code < 256; ++code) {
        // All 256 codes are looked up, as codes without a glyph must also give a valid reference,
        // with present false. Only the 95 codes from 32 to 126 have one.
        const BitmapGlyph& glyph = DefaultFontGlyph(static_cast<unsigned char>(code));
        const bool printable = code >= 32 && code <= 126;
        EXPECT_EQ(glyph.present, printable) << code;
        if (!printable) continue;
        const bool blank =
            std::all_of(glyph.rows.begin(), glyph.rows.end(), [](std::uint8_t r) { return r == 0; });
        EXPECT_EQ(blank, code == ' ') << code;
        // The set holds the eight row bytes of each glyph, and insert reports false when the same
        // picture was there already. The space takes part too, as the only blank glyph.
        EXPECT_TRUE(seen.insert(glyph.rows).second) << "glyph " << code << " looks like another one";
    }
}

TEST(SmallFont, HasEveryCharacterOfTheHints) {
    std::string needed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 =\\().,-/:";
    // The texts of the hints are added to the fixed list, so a new hint with a character the font
    // lacks fails here.
    for (const auto& hint : StatusHints) needed += hint.text;
    for (char c : needed) EXPECT_TRUE(SmallFontGlyph(static_cast<unsigned char>(c)).present) << c;
}

TEST_F(GraphTest, DefaultFontDrawsScaledCellsAtItsTopLeftCorner) {
    const BitmapGlyph& a = DefaultFontGlyph('A');
    const BitmapGlyph& b = DefaultFontGlyph('B');
    for (int size = 1; size <= 4; ++size) {
        SCOPED_TRACE(size);
        Fill(0, 0, 639, 479, 3);
        SetColor(14);
        SetTextStyle(DefaultFont, HorizDir, size);
        OutTextXY(100, 50, "AB");
        for (int y = 0; y < 8 * size; ++y) {
            for (int x = 0; x < 16 * size; ++x) {
                // A cell is 8 * size pixels square and the second letter starts right after the
                // first. At size 3, x = 28 lies in the B, 4 pixels in, so in glyph column 4 / 3 =
                // 1, which is bit 6 of the row byte.
                const BitmapGlyph& glyph = x < 8 * size ? a : b;
                const int column = (x % (8 * size)) / size;
                const bool set = (glyph.rows[static_cast<std::size_t>(y / size)] << column) & 0x80;
                // Only the glyph's own pixels change; the background stays.
                ASSERT_EQ(At(100 + x, 50 + y), set ? 14 : 3) << x << "," << y;
            }
        }
    }
}

TEST_F(GraphTest, DefaultFontSizeZeroDrawsLikeSizeOne) {
    SetColor(15);
    SetTextStyle(DefaultFont, HorizDir, 1);
    OutTextXY(17, 33, "Size 0 = 1?");
    const auto sizeOne = Screen();
    // Clearing in between means that a size 0 that draws nothing gives a blank screen and fails
    // the comparison.
    ClearViewPort();
    SetTextStyle(DefaultFont, HorizDir, 0);
    OutTextXY(17, 33, "Size 0 = 1?");
    EXPECT_EQ(Screen(), sizeOne);
}

TEST_F(GraphTest, DefaultFontLeavesOutCellsNotWhollyOnTheScreen) {
    struct Case {
        int x, y, size;
        bool drawn;
    };
    // A cell at size 1 covers 8 pixels, so 632 ends on column 639 and fits while 633 does not. At
    // size 4 it covers 32, and 448 is the last row that fits. A cell that sticks out by one pixel
    // is dropped whole.
    const Case cases[] = {
        {632, 0, 1, true}, {633, 0, 1, false}, {0, 472, 1, true},   {0, 473, 1, false},
        {-1, 0, 1, false}, {0, -1, 1, false},  {624, 0, 2, true},   {625, 0, 2, false},
        {0, 448, 4, true}, {0, 449, 4, false}, {608, 448, 4, true}, {609, 449, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " size " << c.size);
        ClearViewPort();
        SetColor(15);
        SetTextStyle(DefaultFont, HorizDir, c.size);
        OutTextXY(c.x, c.y, "M");
        EXPECT_EQ(CountSet(0, 0, 639, 479) > 0, c.drawn);
    }
    // Only the character that is cut off is left out; the others keep their places.
    ClearViewPort();
    SetTextStyle(DefaultFont, HorizDir, 1);
    // The first M would cover columns -4 to 3 and is left out; the second keeps columns 4 to 11,
    // so the position must advance even for a character that is not drawn.
    OutTextXY(-4, 0, "MM");
    const Box box = SetPixelsBox();
    EXPECT_GE(box.left, 4);
    EXPECT_LE(box.right, 11);
}

TEST_F(GraphTest, DefaultFontDrawsNothingForCodesWithoutAGlyph) {
    SetColor(15);
    // The codes lie on both sides of the printable range. Where char is signed, the last two are
    // negative, so they must be made unsigned before a glyph is looked up.
    OutTextXY(10, 10, std::string{'\x01', '\x1F', '\x7F', '\x80', '\xFF'});
    EXPECT_EQ(CountSet(0, 0, 639, 479), 0);
}

TEST_F(GraphTest, SmallFontCapitalsAreElevenPixelsHighFromTheGivenTop) {
    SetColor(15);
    SetTextStyle(SmallFont, HorizDir, 6);
    OutTextXY(100, 200, "EHT");
    const Box box = SetPixelsBox();
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 200);
    EXPECT_EQ(box.bottom, 210);
}

TEST_F(GraphTest, EveryHintFitsTheStatusBand) {
    for (const auto& [text, colour] : StatusHints) {
        SCOPED_TRACE(text);
        ClearViewPort();
        SetTextStyle(SmallFont, HorizDir, 6);
        SetColor(colour);
        OutTextXY(5, 464, text);
        const Box box = SetPixelsBox();
        EXPECT_GE(box.left, 5);
        // 634 leaves the same margin of 5 pixels at the right as the text has at the left.
        EXPECT_LE(box.right, 634);
        EXPECT_GE(box.top, 461);
        EXPECT_LE(box.bottom, 479);
        // An untouched box, left 640 and right -1, would pass the four limits above, so the hint
        // must also set more than five pixels per character on average.
        EXPECT_GT(CountSet(0, 0, 639, 479), 10 * static_cast<int>(text.size()) / 2);
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) ASSERT_TRUE(At(x, y) == 0 || At(x, y) == colour);
    }
}

TEST_F(GraphTest, SmallFontScalesWithItsSize) {
    SetColor(15);
    SetTextStyle(SmallFont, HorizDir, 3); // half the native size
    OutTextXY(50, 50, "H");
    const Box box = SetPixelsBox();
    EXPECT_EQ(box.top, 50);
    // The base line at 10 is scaled by 3 / 6 to 5, so the letter covers rows 50 to 55.
    EXPECT_EQ(box.bottom, 55);
}

TEST_F(GraphTest, SmallFontRoundsItsPointsToTheNearestPixel) {
    // The font's points are pixels at size 6, scaled by size / 6 and rounded: at size 4 the base line
    // 10 lands on 6.67, so 7, and the bar of "-" from 0,5 to 4,5 on 0 to 2.67 (3) at 3.33 (3); at
    // size 1 the base line lands on 1.67 (2) and the bar on 0 to 0.67 (1) at 0.83 (1).
    struct Segment {
        int x1, y1, x2, y2; // upright or level, both ends included, from the text's corner
    };
    struct Case {
        const char* text;
        int size;
        std::vector<Segment> strokes;
    };
    const Case cases[] = {
        {"I", 4, {{0, 0, 0, 7}}},
        {"I", 1, {{0, 0, 0, 2}}},
        {"-", 4, {{0, 3, 3, 3}}},
        {"-", 1, {{0, 1, 1, 1}}},
        {"H", 4, {{0, 0, 0, 7}, {4, 0, 4, 7}, {0, 3, 4, 3}}},
        {"II", 4, {{0, 0, 0, 7}, {2, 0, 2, 7}}}, // the advance of 3 is 2 pixels
        {"II", 1, {{0, 0, 0, 2}, {1, 0, 1, 2}}}, // and here 0.5, so 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at size " << c.size);
        ClearViewPort();
        SetColor(15);
        SetTextStyle(SmallFont, HorizDir, c.size);
        OutTextXY(50, 60, c.text);
        // A set keeps a pixel shared by two strokes only once, as the screen does. The H at size 4
        // has two uprights of 8 and a bar of 5 that meets both, so 8 + 8 + 5 - 2 = 19 pixels.
        std::set<std::pair<int, int>> expected;
        for (const Segment& s : c.strokes)
            for (int y = s.y1; y <= s.y2; ++y)
                for (int x = s.x1; x <= s.x2; ++x) expected.insert({50 + x, 60 + y});
        for (const auto& [x, y] : expected) EXPECT_EQ(At(x, y), 15) << x << "," << y;
        EXPECT_EQ(CountSet(0, 0, 639, 479), static_cast<int>(expected.size()));
    }
}

TEST_F(GraphTest, SmallFontThatWasNeverRegisteredDrawsInTheBitmapFont) {
    for (const int size : {1, 2}) {
        SCOPED_TRACE(size);
        // Starts over without registering the small font before InitGraph. In the fallback the
        // size is the whole-number factor of the bitmap font, not sixths: size 2 draws cells of 16
        // x 16.
        ReplaySetUp({});
        int driver = VGA;
        int mode = VGAHi;
        InitGraph(driver, mode, "resultaat");
        SetColor(14);
        SetTextStyle(DefaultFont, HorizDir, size);
        OutTextXY(30, 40, "HI");
        const auto bitmap = Screen();
        ClearViewPort();
        SetTextStyle(SmallFont, HorizDir, size);
        OutTextXY(30, 40, "HI");
        EXPECT_GT(CountSet(0, 0, 639, 479), 0);
        EXPECT_EQ(Screen(), bitmap);
        // Two cells of 8 * size cover columns 30 to 61 and rows 40 to 55 at size 2; equal counts
        // show that nothing lies outside them.
        EXPECT_EQ(CountSet(0, 0, 639, 479), CountSet(30, 40, 30 + 16 * size - 1, 40 + 8 * size - 1));
    }
}

TEST_F(GraphTest, SmallFontIsClippedAtTheScreenEdge) {
    SetColor(15);
    SetTextStyle(SmallFont, HorizDir, 6);
    // The letters would reach down to row 482 and past column 639. Strokes are cut pixel by pixel
    // here, so the visible part still touches both edges, where the bitmap font would drop the
    // whole cell.
    OutTextXY(630, 472, "HHH");
    const Box box = SetPixelsBox();
    EXPECT_EQ(box.left, 630);
    EXPECT_EQ(box.top, 472);
    EXPECT_EQ(box.right, 639);
    EXPECT_EQ(box.bottom, 479);
}

} // namespace
