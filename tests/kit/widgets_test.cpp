// Buttons, the titled window, blocks, backdrops and shadow text, probed on the screen.
#include "kit/widgets.h"
#include "kit_screen.h"

#include <gtest/gtest.h>

#include <vector>

using kit_test::CurrentColourAt;
using kit_test::Pixel;
using kit_test::PixelsOf;
using kit_test::StartScreen;
using kit_test::TextPixels;

namespace {

struct LabelCase {
    int a, b, n, expected;
};

TEST(LabelPosition, RoundsHalvesAwayFromZero) {
    const LabelCase cases[] = {
        {105, 165, 4, 119}, // the VIEW button: 135 - 16
        {120, 150, 1, 131}, // its row: 135 - 4
        {80, 141, 4, 95},   // 94.5
        {300, 331, 1, 312}, // 311.5
        {100, 235, 9, 132}, // HOOFDMENU over the window face: 131.5
        {0, 1, 0, 1},       // 0.5
        {0, 0, 0, 0},       // N = 0
        {0, -1, 0, -1},     // N = -1: -0.5
        {0, 5, 1, -2},      // N = -3: -1.5
        {0, 6, 1, -1},      // N = -2: -1 exactly
        {0, 4, 1, -2},      // N = -4
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(LabelPosition(c.a, c.b, c.n), c.expected) << c.a << ".." << c.b << " n=" << c.n;
}

class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override { StartScreen(); }
};

// Every pixel of the rectangle has colour, apart from those in except.
void ExpectArea(int x1, int y1, int x2, int y2, int colour, const std::set<Pixel>& except = {}) {
    int wrong = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (!except.contains({x, y}) && GetPixel(x, y) != colour && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << GetPixel(x, y) << ", not " << colour;
}

// The label's pixels are exactly those of the text drawn alone at (x, y).
void ExpectLabel(const std::set<Pixel>& label, int colour, int x1, int y1, int x2, int y2) {
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(PixelsOf(colour, x1, y1, x2, y2), label);
}

// A raised button has light top and right bevel edges and its label one pixel down and right of the
// centred position; a pressed one swaps the bevel's colours and sinks its label one pixel further.
struct ButtonCase {
    const char* name;
    void (*draw)(int x1, int y1, int x2, int y2, std::string_view label, int face, int labelColour);
    int labelX, labelY, topRight, bottomLeft;
};

TEST_F(WidgetsTest, RaisedAndPressedButtons) {
    const ButtonCase cases[] = {
        {"raised", DrawButton, 120, 132, 15, 0},
        {"pressed", DrawPressedButton, 121, 133, 0, 15},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartScreen();
        const auto label = TextPixels(c.labelX, c.labelY, "VIEW");
        c.draw(105, 120, 165, 150, "VIEW", 7, 12);

        ExpectLabel(label, 12, 100, 115, 170, 155);
        // Face outside the bevel, the bevel's inside apart from the label.
        ExpectArea(105, 120, 165, 124, 7);
        ExpectArea(105, 146, 165, 150, 7);
        ExpectArea(105, 120, 109, 150, 7);
        ExpectArea(161, 120, 165, 150, 7);
        ExpectArea(111, 126, 159, 144, 7, label);
        // The top and right edges first, then the left and bottom ones: the drawing order decides the
        // corners.
        ExpectArea(111, 125, 160, 125, c.topRight);
        ExpectArea(160, 125, 160, 144, c.topRight);
        ExpectArea(110, 125, 110, 145, c.bottomLeft);
        ExpectArea(110, 145, 160, 145, c.bottomLeft);
        // Nothing outside the box.
        ExpectArea(104, 119, 166, 119, 0);
        ExpectArea(104, 151, 166, 151, 0);
        ExpectArea(104, 120, 104, 150, 0);
        ExpectArea(166, 120, 166, 150, 0);
        EXPECT_EQ(CurrentColourAt(0, 0), 12);
    }
}

TEST_F(WidgetsTest, BevelCornersFollowTheDrawingOrder) {
    DrawBevel(20, 30, 60, 50, 12, 9);
    ExpectArea(21, 30, 60, 30, 12);
    ExpectArea(60, 30, 60, 49, 12);
    ExpectArea(20, 30, 20, 50, 9);
    ExpectArea(20, 50, 60, 50, 9);
    ExpectArea(21, 31, 59, 49, 0);
    EXPECT_EQ(CurrentColourAt(0, 0), 9);
}

// The second box's top edge crosses the first box's left edge, which is drawn after it; the first box's
// right edge crosses the second box's bottom edge, drawn after that.
TEST_F(WidgetsTest, BevelPairDrawsBothTopRightsBeforeBothBottomLefts) {
    DrawBevelPair({100, 100, 140, 140}, {90, 120, 130, 150}, 14, 2);
    EXPECT_EQ(GetPixel(120, 100), 14);
    EXPECT_EQ(GetPixel(140, 110), 14);
    EXPECT_EQ(GetPixel(110, 120), 14);
    EXPECT_EQ(GetPixel(100, 120), 2);
    EXPECT_EQ(GetPixel(140, 140), 2);
    EXPECT_EQ(GetPixel(130, 140), 2);
    EXPECT_EQ(GetPixel(130, 150), 2);
    EXPECT_EQ(GetPixel(90, 135), 2);
    EXPECT_EQ(CurrentColourAt(0, 0), 2);
}

TEST_F(WidgetsTest, ButtonWithOddSumsRoundsUp) {
    const auto label = TextPixels(96, 313, "SAVE");
    DrawButton(80, 300, 141, 331, "SAVE", 3, 14);
    ExpectLabel(label, 14, 75, 295, 146, 336);
    EXPECT_EQ(GetPixel(136, 305), 11); // face 3 gives the light bevel 11
}

TEST_F(WidgetsTest, ButtonWithEmptyHeightFillsNothing) {
    DrawButton(10, 20, 60, 19, "", 7, 12);
    EXPECT_TRUE(PixelsOf(7, 0, 0, 70, 30).empty());
}

// A background that differs from pixel to pixel and from the window's own colours.
void PaintPattern(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) PutPixel(x, y, (x * 7 + y * 3) % 16);
}

std::vector<int> Capture(int x1, int y1, int x2, int y2) {
    std::vector<int> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) pixels.push_back(GetPixel(x, y));
    return pixels;
}

TEST_F(WidgetsTest, WindowDrawsFaceFrameTitleAndShadowAndCloseRestores) {
    SetTextStyle(DefaultFont, HorizDir, 0);
    const auto titleSet = TextPixels(132, 104, "HOOFDMENU");
    PaintPattern(90, 90, 255, 245);
    const auto before = Capture(90, 90, 255, 245);
    const auto topRight = Capture(236, 100, 245, 109);
    const auto bottomLeft = Capture(100, 226, 109, 235);

    OpenWindow(100, 100, 245, 235, 0, 1, "HOOFDMENU");
    EXPECT_EQ(WindowSave.size, ImageSize(100, 100, 245, 235));
    EXPECT_EQ(WindowSave.buffer.size(), WindowSave.size);

    // Title bar rows 100 to 115 in the frame colour with the title in the body colour.
    ExpectArea(100, 100, 235, 115, 1, titleSet);
    ExpectLabel(titleSet, 0, 100, 100, 235, 115);
    // The double frame and the black face.
    ExpectArea(100, 116, 101, 225, 1);
    ExpectArea(234, 116, 235, 225, 1);
    ExpectArea(100, 224, 235, 225, 1);
    ExpectArea(102, 116, 233, 223, 0);
    // The shadow, 10 rows and 10 columns, offset by 10.
    ExpectArea(110, 226, 245, 235, 0);
    ExpectArea(236, 110, 245, 235, 0);
    // The squares the shadow leaves out show the background.
    EXPECT_EQ(Capture(236, 100, 245, 109), topRight);
    EXPECT_EQ(Capture(100, 226, 109, 235), bottomLeft);
    EXPECT_EQ(CurrentColourAt(95, 95), 0);
    PutPixel(95, 95, before[5 * 166 + 5]);

    CloseWindow(100, 100);
    EXPECT_EQ(Capture(90, 90, 255, 245), before);
    EXPECT_TRUE(WindowSave.buffer.empty());
    EXPECT_EQ(WindowSave.size, 0);
}

TEST_F(WidgetsTest, CloseWindowWithoutOpenWindowLeavesScreen) {
    PaintPattern(0, 0, 40, 40);
    const auto before = Capture(0, 0, 40, 40);
    CloseWindow(0, 0);
    EXPECT_EQ(Capture(0, 0, 40, 40), before);
}

TEST_F(WidgetsTest, FillBlockIsSolidInclusiveAndKeepsColour) {
    SetColor(3);
    FillBlock(10, 20, 30, 25, 9);
    ExpectArea(10, 20, 30, 25, 9);
    ExpectArea(9, 19, 31, 19, 0);
    ExpectArea(9, 26, 31, 26, 0);
    EXPECT_EQ(GetPixel(9, 22), 0);
    EXPECT_EQ(GetPixel(31, 22), 0);
    EXPECT_EQ(CurrentColourAt(0, 0), 3);
    Bar(50, 50, 51, 51); // the fill style stays solid in the block's colour
    ExpectArea(50, 50, 51, 51, 9);
}

TEST_F(WidgetsTest, ShadowTextEmptyDrawsNothingAndResetsStyle) {
    const auto small = TextPixels(200, 200, "A");
    SetTextStyle(DefaultFont, HorizDir, 3);
    SetColor(5);
    ShadowText(10, 10, "", 1, 2, 27, 3);
    EXPECT_TRUE(PixelsOf(1, 0, 0, 120, 120).empty());
    EXPECT_TRUE(PixelsOf(2, 0, 0, 120, 120).empty());
    EXPECT_EQ(CurrentColourAt(0, 0), 5);
    SetColor(15);
    OutTextXY(200, 200, "A");
    EXPECT_EQ(PixelsOf(15, 190, 190, 250, 250), small);
}

TEST_F(WidgetsTest, ShadowTextSizeTwoAdvancesPerCharacter) {
    SetTextStyle(DefaultFont, HorizDir, 2);
    // Built one character at a time: first colour, then the second one pixel down and right over it.
    const auto firstA = TextPixels(100, 100, "A");
    const auto secondA = TextPixels(101, 101, "A");
    const auto firstB = TextPixels(118, 100, "B");
    const auto secondB = TextPixels(119, 101, "B");
    SetTextStyle(DefaultFont, HorizDir, 0);
    const auto smallA = TextPixels(300, 300, "A");

    ShadowText(100, 100, "AB", 14, 4, 18, 2);

    std::set<Pixel> second = secondA;
    second.insert(secondB.begin(), secondB.end());
    std::set<Pixel> first;
    for (const auto& p : firstA)
        if (!second.contains(p)) first.insert(p);
    for (const auto& p : firstB)
        if (!second.contains(p)) first.insert(p);
    EXPECT_EQ(PixelsOf(4, 90, 90, 150, 130), second);
    EXPECT_EQ(PixelsOf(14, 90, 90, 150, 130), first);
    // Each character within its 16 x 16 cell, the second one 18 pixels on.
    for (const auto& [x, y] : secondA) {
        EXPECT_GE(x, 101);
        EXPECT_LE(x, 116);
        EXPECT_LE(y, 116);
    }
    for (const auto& [x, y] : secondB) {
        EXPECT_GE(x, 119);
        EXPECT_LE(x, 134);
    }
    EXPECT_EQ(CurrentColourAt(0, 0), 4);
    SetColor(15);
    OutTextXY(300, 300, "A");
    EXPECT_EQ(PixelsOf(15, 290, 290, 350, 350), smallA);
}

TEST_F(WidgetsTest, SaveRegionHoldsThePictureUnder) {
    PaintPattern(20, 30, 52, 61);
    const auto before = Capture(20, 30, 52, 61);
    const auto saved = SaveRegion(20, 30, 52, 61);
    EXPECT_EQ(saved.size(), ImageSize(20, 30, 52, 61));
    FillBlock(0, 0, 100, 100, 0);
    PutImage(20, 30, saved, NormalPut);
    EXPECT_EQ(Capture(20, 30, 52, 61), before);
}

// The whole screen does not fit one picture buffer: nothing is saved, and putting that nothing back
// changes no pixel.
TEST_F(WidgetsTest, SaveRegionTooLargeForOneBufferIsEmpty) {
    PaintPattern(0, 0, 40, 40);
    const auto before = Capture(0, 0, 40, 40);
    const auto saved = SaveRegion(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    EXPECT_TRUE(saved.empty());
    PutImage(0, 0, saved, NormalPut);
    EXPECT_EQ(Capture(0, 0, 40, 40), before);
}

} // namespace
