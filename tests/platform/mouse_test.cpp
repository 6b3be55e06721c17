// The interrupt 33h driver model as the programs rely on it: nesting of show and hide, ranges that
// hold the position, the button word, the cursor shape and how the cursor is composed over a frame.
#include "hosts/replay/host_replay.h"
#include "platform/dos.h"
#include "platform/host/graph.h"
#include "platform/host/mouse.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

MouseDriverRegisters Call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                          std::uint16_t dx = 0) {
    MouseDriverRegisters regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    MouseDriverInterrupt(regs);
    return regs;
}

struct Position {
    int x, y;
};

Position Read() {
    const MouseDriverRegisters regs = Call(3);
    return {regs.cx, regs.dx};
}

class MouseDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        ReplaySetUp({});
        MouseDriverInstall(MouseDriverKind::Installed);
        Call(0);
    }
};

TEST_F(MouseDriver, ResetReportsThreeButtonsAndStartsHiddenInTheCentre) {
    Call(1);
    Call(4, 0, 10, 10);
    Call(7, 0, 100, 200);
    const MouseDriverRegisters reset = Call(0);
    EXPECT_EQ(reset.ax, 0xFFFF);
    EXPECT_EQ(reset.bx, 3);
    const MouseCursorView view = MouseDriverCursor();
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(view.x, 320);
    EXPECT_EQ(view.y, 240);
    // The full screen is reachable again.
    MouseDriverMotion(0, 479);
    EXPECT_EQ(Read().x, 0);
    MouseDriverMotion(639, 0);
    EXPECT_EQ(Read().x, 639);
}

TEST_F(MouseDriver, ShowAndHideNest) {
    struct Case {
        const char* calls; // S show, H hide, after a reset
        bool visible;
    };
    const std::vector<Case> cases = {
        {"", false},     {"S", true},     {"SS", true},      {"SSSH", false}, {"SH", false},
        {"SHHS", false}, {"SHHSS", true}, {"HHHSSS", false}, {"HSS", true},   {"SHSHS", true},
    };
    for (const Case& c : cases) {
        Call(0);
        for (const char* op = c.calls; *op != '\0'; ++op) Call(*op == 'S' ? 1 : 2);
        EXPECT_EQ(MouseDriverCursor().visible, c.visible) << "calls " << c.calls;
    }
}

TEST_F(MouseDriver, RangesAndPositionClampEachOther) {
    struct Case {
        const char* what;
        int minX, maxX, minY, maxY; // given in this order to functions 7 and 8
        bool viaSetPosition;
        int toX, toY;
        int x, y;
    };
    const std::vector<Case> cases = {
        {"motion inside", 5, 630, 5, 430, false, 100, 200, 100, 200},
        {"motion beyond the ranges", 5, 630, 5, 430, false, 639, 479, 630, 430},
        {"motion before the ranges", 5, 630, 5, 430, false, 0, 0, 5, 5},
        {"set position beyond", 5, 630, 5, 430, true, 1000, 1000, 630, 430},
        {"set position negative", 5, 630, 5, 430, true, -20, -1, 5, 5},
        {"ranges given in reverse", 630, 5, 430, 5, false, 639, 0, 630, 5},
        {"a one-pixel range", 77, 77, 88, 88, false, 0, 479, 77, 88},
        {"ranges larger than the screen", -50, 900, -50, 900, true, 800, -30, 639, 0},
    };
    for (const Case& c : cases) {
        Call(0);
        Call(7, 0, static_cast<std::uint16_t>(c.minX), static_cast<std::uint16_t>(c.maxX));
        Call(8, 0, static_cast<std::uint16_t>(c.minY), static_cast<std::uint16_t>(c.maxY));
        if (c.viaSetPosition)
            Call(4, 0, static_cast<std::uint16_t>(c.toX), static_cast<std::uint16_t>(c.toY));
        else
            MouseDriverMotion(c.toX, c.toY);
        const Position p = Read();
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
}

TEST_F(MouseDriver, SettingARangeMovesThePositionInsideAtOnce) {
    MouseDriverMotion(600, 470);
    const std::uint64_t warps = MouseDriverWarpGeneration();
    Call(7, 0, 10, 300);
    Call(8, 0, 20, 400);
    EXPECT_EQ(Read().x, 300);
    EXPECT_EQ(Read().y, 400);
    EXPECT_GT(MouseDriverWarpGeneration(), warps);
}

TEST_F(MouseDriver, ButtonWordHasOneBitPerButton) {
    struct Case {
        std::uint16_t held;
        std::uint16_t bx;
    };
    const std::vector<Case> cases = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {3, 3}, {7, 7}, {0xFFF8, 0}};
    for (const Case& c : cases) {
        MouseDriverButtons(c.held);
        EXPECT_EQ(Call(3).bx, c.bx) << "held " << c.held;
    }
}

// A press let go before any reading reads as down once, where it was made, then as up at the pointer's
// place; a held button reads where the pointer is and is not doubled.
TEST_F(MouseDriver, APressLetGoBeforeAReadingIsReadOnceWhereItWasMade) {
    MouseDriverMotion(100, 200);
    MouseDriverButtons(1);
    MouseDriverButtons(0);
    MouseDriverMotion(300, 400);
    MouseDriverButtons(1);
    MouseDriverButtons(0);
    MouseDriverRegisters first = Call(3);
    EXPECT_EQ(first.bx, 1);
    EXPECT_EQ(first.cx, 100);
    EXPECT_EQ(first.dx, 200);
    EXPECT_EQ(Call(3).bx, 0);
    EXPECT_EQ(Call(3).cx, 300);

    MouseDriverButtons(2);
    MouseDriverMotion(310, 410);
    EXPECT_EQ(Call(3).bx, 2);
    EXPECT_EQ(Call(3).cx, 310);
    MouseDriverButtons(0);
    EXPECT_EQ(Call(3).bx, 0);
}

TEST_F(MouseDriver, GenerationsTellWhatChanged) {
    struct Step {
        const char* what;
        void (*act)();
        bool changed, warped;
    };
    const std::vector<Step> steps = {
        {"show", [] { Call(1); }, true, false},
        {"extra show", [] { Call(1); }, false, false},
        {"motion inside", [] { MouseDriverMotion(10, 10); }, true, false},
        {"motion to the same place", [] { MouseDriverMotion(10, 10); }, false, false},
        {"set position", [] { Call(4, 0, 50, 60); }, true, true},
        {"range clamps", [] { Call(7, 0, 100, 200); }, true, true},
        {"motion clamped by the range", [] { MouseDriverMotion(500, 60); }, true, true},
        {"shape",
         [] {
             static const std::vector<std::uint16_t> shape(32, 0);
             MouseDriverRegisters regs;
             regs.ax = 9;
             regs.esdx = shape;
             MouseDriverInterrupt(regs);
         },
         true, false},
        {"hide", [] { Call(2); }, true, false},
        {"second hide", [] { Call(2); }, false, false},
        {"buttons", [] { MouseDriverButtons(1); }, false, false},
    };
    for (const Step& s : steps) {
        const std::uint64_t generation = MouseDriverGeneration();
        const std::uint64_t warps = MouseDriverWarpGeneration();
        s.act();
        EXPECT_EQ(MouseDriverGeneration() != generation, s.changed) << s.what;
        EXPECT_EQ(MouseDriverWarpGeneration() != warps, s.warped) << s.what;
    }
}

TEST_F(MouseDriver, InstallSetsTheVectorTheProgramsTest) {
    MouseDriverInstall(MouseDriverKind::Absent);
    FarPointer vector = GetInterruptVector(0x33);
    EXPECT_EQ(vector.segment, 0);
    EXPECT_EQ(vector.offset, 0);
    // Nothing answers interrupt 33h: the registers stay as they were.
    EXPECT_EQ(Call(0).ax, 0);
    EXPECT_EQ(Call(3, 7, 8, 9).cx, 8);

    MouseDriverInstall(MouseDriverKind::IretOnly);
    vector = GetInterruptVector(0x33);
    EXPECT_FALSE(vector.segment == 0 && vector.offset == 0);
    EXPECT_EQ(PeekByte(vector), 0xCF);
    EXPECT_EQ(Call(0).ax, 0);

    MouseDriverInstall(MouseDriverKind::Installed);
    vector = GetInterruptVector(0x33);
    EXPECT_FALSE(vector.segment == 0 && vector.offset == 0);
    EXPECT_NE(PeekByte(vector), 0xCF);
    EXPECT_EQ(Call(0).ax, 0xFFFF);
}

// A shape with one row of each mask/cursor combination in its first four columns.
std::vector<std::uint16_t> TestShape() {
    std::vector<std::uint16_t> words(32, 0xFFFF);       // screen mask: show the screen ...
    for (int row = 16; row < 32; ++row) words[row] = 0; // ... and flip nothing
    words[0] = 0x3FFF;                                  // row 0: columns 0, 1 mask 0
    words[16] = 0x5000;                                 // row 0: column 1 and column 3 cursor 1
    return words;
}

void SetShape(const std::vector<std::uint16_t>& words, int hotX, int hotY) {
    MouseDriverRegisters regs;
    regs.ax = 9;
    regs.bx = static_cast<std::uint16_t>(hotX);
    regs.cx = static_cast<std::uint16_t>(hotY);
    regs.esdx = words;
    MouseDriverInterrupt(regs);
}

std::vector<std::uint8_t> Frame(std::uint8_t colour) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, colour);
}

std::uint8_t At(const std::vector<std::uint8_t>& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y) * ScreenWidth + x];
}

TEST_F(MouseDriver, CursorIsComposedFromItsMasksAtTheHotSpot) {
    const std::vector<std::uint16_t> shape = TestShape();
    SetShape(shape, 2, 1);
    Call(1);
    Call(4, 0, 102, 51); // picture's top-left at (100, 50)
    const MouseCursorView view = MouseDriverCursor();
    EXPECT_EQ(view.hotX, 2);
    EXPECT_EQ(view.hotY, 1);
    EXPECT_EQ(view.screenMask[0], 0x3FFF);
    EXPECT_EQ(view.cursorMask[0], 0x5000);

    std::vector<std::uint8_t> frame = Frame(6);
    MouseDriverDrawCursor(frame);
    EXPECT_EQ(At(frame, 100, 50), 0);      // mask 0, cursor 0: black
    EXPECT_EQ(At(frame, 101, 50), 15);     // mask 0, cursor 1: white
    EXPECT_EQ(At(frame, 102, 50), 6);      // mask 1, cursor 0: the screen
    EXPECT_EQ(At(frame, 103, 50), 6 ^ 15); // mask 1, cursor 1: the screen inverted
    EXPECT_EQ(At(frame, 99, 50), 6);
    EXPECT_EQ(At(frame, 100, 49), 6);
}

TEST_F(MouseDriver, CursorIsClippedAtTheScreenEdges) {
    std::vector<std::uint16_t> black(32, 0); // every pixel of the picture black
    for (const Position corner : {Position{0, 0}, Position{639, 479}}) {
        Call(0);
        SetShape(black, corner.x == 0 ? 8 : 0, corner.y == 0 ? 8 : 0);
        Call(1);
        Call(4, 0, static_cast<std::uint16_t>(corner.x), static_cast<std::uint16_t>(corner.y));
        std::vector<std::uint8_t> frame = Frame(9);
        MouseDriverDrawCursor(frame);
        std::size_t blacks = 0;
        for (const std::uint8_t pixel : frame) blacks += pixel == 0 ? 1 : 0;
        EXPECT_EQ(blacks, corner.x == 0 ? 8u * 8u : 1u) << corner.x;
    }
    std::vector<std::uint8_t> tooSmall(100, 9);
    MouseDriverDrawCursor(tooSmall);
    EXPECT_EQ(tooSmall, std::vector<std::uint8_t>(100, 9));
}

TEST_F(MouseDriver, HiddenCursorDrawsNothing) {
    SetShape(std::vector<std::uint16_t>(32, 0), 0, 0);
    std::vector<std::uint8_t> frame = Frame(9);
    MouseDriverDrawCursor(frame);
    EXPECT_EQ(frame, Frame(9));
}

TEST_F(MouseDriver, ShortShapeIsIgnored) {
    const MouseCursorView before = MouseDriverCursor();
    SetShape(std::vector<std::uint16_t>(31, 0), 5, 5);
    const MouseCursorView after = MouseDriverCursor();
    EXPECT_EQ(after.hotX, before.hotX);
    EXPECT_EQ(after.screenMask, before.screenMask);
}

TEST_F(MouseDriver, DefaultCursorIsAnArrowWithItsTipAtThePosition) {
    Call(1);
    Call(4, 0, 200, 100);
    std::vector<std::uint8_t> frame = Frame(2);
    MouseDriverDrawCursor(frame);
    EXPECT_NE(At(frame, 200, 100), 2); // the tip is drawn at the hot spot
    EXPECT_EQ(At(frame, 199, 99), 2);  // nothing above or left of it
    EXPECT_EQ(At(frame, 215, 100), 2); // the shaft's right is transparent
}

TEST_F(MouseDriver, CursorNeverReachesVideoMemory) {
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    SetFillStyle(SolidFill, 4);
    Bar(0, 0, 639, 479);
    SetShape(std::vector<std::uint16_t>(32, 0), 0, 0);
    Call(1);
    Call(4, 0, 10, 10);
    const std::vector<std::uint8_t> before(VideoMemory().begin(), VideoMemory().end());
    std::vector<std::uint8_t> frame = before;
    MouseDriverDrawCursor(frame);
    EXPECT_EQ(At(frame, 10, 10), 0);
    EXPECT_EQ(GetPixel(10, 10), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(VideoMemory().begin(), VideoMemory().end()), before);
    CloseGraph();
}

// The hot spot arrives as signed words: a negative one, or one past the picture's 16 pixels, puts the
// picture's top-left that far the other way from the position.
TEST_F(MouseDriver, AHotSpotIsASignedWordAndMayLieOutsideThePicture) {
    const struct { int hotX, hotY; } cases[] = {{-1, -2}, {-16, 0}, {0, -40}, {20, 3}, {-300, 5}};
    constexpr int X = 300, Y = 200;
    for (const auto& c : cases) {
        Call(0);
        SetShape(std::vector<std::uint16_t>(32, 0), c.hotX, c.hotY); // every pixel black
        Call(1);
        Call(4, 0, X, Y);
        std::vector<std::uint8_t> frame = Frame(9);
        MouseDriverDrawCursor(frame);
        const int left = X - c.hotX, top = Y - c.hotY;
        std::size_t blacks = 0;
        for (const std::uint8_t pixel : frame) blacks += pixel == 0 ? 1 : 0;
        EXPECT_EQ(blacks, 256u) << c.hotX << ", " << c.hotY;
        EXPECT_EQ(At(frame, left, top), 0) << c.hotX << ", " << c.hotY;
        EXPECT_EQ(At(frame, left + 15, top + 15), 0) << c.hotX << ", " << c.hotY;
        EXPECT_EQ(At(frame, left - 1, top), 9) << c.hotX << ", " << c.hotY;
        EXPECT_EQ(At(frame, left, top - 1), 9) << c.hotX << ", " << c.hotY;
    }
}

// At the bottom-right corner the picture runs past the screen: the frame alone is drawn on, not a byte
// past its end.
TEST_F(MouseDriver, CursorNeverWritesPastTheFrame) {
    constexpr std::size_t Screen = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;
    for (const Position at : {Position{639, 479}, Position{0, 479}, Position{639, 470}}) {
        Call(0);
        SetShape(std::vector<std::uint16_t>(32, 0), 0, 0);
        Call(1);
        Call(4, 0, static_cast<std::uint16_t>(at.x), static_cast<std::uint16_t>(at.y));
        std::vector<std::uint8_t> memory(Screen + 16 * ScreenWidth, 9); // the frame, then 16 rows more
        MouseDriverDrawCursor(std::span(memory).first(Screen));
        for (std::size_t i = Screen; i < memory.size(); ++i)
            ASSERT_EQ(memory[i], 9) << at.x << ", " << at.y << ": " << i;
        EXPECT_EQ(memory[static_cast<std::size_t>(at.y) * ScreenWidth + at.x], 0);
    }
}

} // namespace

// A press made at (100, 200), the pointer then moved to (400, 300), the ranges then set: a press let go
// before the reading reads where it was made, brought inside the ranges as they are now; a held one
// reads where the pointer is, which the ranges moved.
TEST_F(MouseDriver, APressIsReadInsideTheRangesSetAfterIt) {
    struct Case {
        const char* what;
        bool letGo;
        int minX, maxX, minY, maxY;
        int x, y;
    };
    const std::vector<Case> cases = {
        {"let go, ranges around the press", true, 0, 639, 0, 479, 100, 200},
        {"let go, ranges past the press", true, 150, 350, 250, 450, 150, 250},
        {"let go, ranges before the press", true, 0, 50, 0, 120, 50, 120},
        {"held, ranges around both", false, 0, 639, 0, 479, 400, 300},
        {"held, ranges short of the pointer", false, 150, 350, 250, 450, 350, 300},
    };
    for (const Case& c : cases) {
        Call(0);
        MouseDriverMotion(100, 200);
        MouseDriverButtons(1);
        MouseDriverMotion(400, 300);
        if (c.letGo) MouseDriverButtons(0);
        Call(7, 0, static_cast<std::uint16_t>(c.minX), static_cast<std::uint16_t>(c.maxX));
        Call(8, 0, static_cast<std::uint16_t>(c.minY), static_cast<std::uint16_t>(c.maxY));
        const MouseDriverRegisters regs = Call(3);
        EXPECT_EQ(regs.bx, 1) << c.what;
        EXPECT_EQ(regs.cx, c.x) << c.what;
        EXPECT_EQ(regs.dx, c.y) << c.what;
        MouseDriverButtons(0);
    }
}
