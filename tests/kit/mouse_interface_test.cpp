// The mouse layer over the interrupt 33h driver model: presence test, nesting, ranges, buttons and the
// hand cursor.
#include "kit/mouse_interface.h"

#include "hosts/replay/host_replay.h"
#include "platform/graph.h"
#include "platform/host/mouse.h"
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

// Each test starts on a fresh machine with the driver just reset. The machine is set up first
// because MouseInit ends the process when it finds no driver.
class MouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ReplaySetUp({});
        MouseInit();
    }
    MouseState state;
};

// The driver keeps a counter that a reset sets to -1; the cursor shows at 0, and a show never
// raises it above 0. Two hides from 0 give -2, so the first show after them reaches only -1 and
// the cursor stays hidden until the second.
TEST_F(MouseTest, ShowAndHideNest) {
    EXPECT_FALSE(MouseDriverCursor().visible); // reset leaves it hidden
    MouseShow();
    EXPECT_TRUE(MouseDriverCursor().visible);
    MouseShow(); // an extra show does not count
    MouseHide();
    EXPECT_FALSE(MouseDriverCursor().visible);
    MouseShow();
    EXPECT_TRUE(MouseDriverCursor().visible);
    MouseHide();
    MouseHide();
    MouseShow();
    EXPECT_FALSE(MouseDriverCursor().visible);
    MouseShow();
    EXPECT_TRUE(MouseDriverCursor().visible);
}

TEST_F(MouseTest, ReadReportsPositionAndSetPositionMoves) {
    MouseDriverMotion(123, 45);
    MouseRead(state);
    EXPECT_EQ(state.x, 123);
    EXPECT_EQ(state.y, 45);
    MouseSetPosition(600, 470);
    MouseRead(state);
    EXPECT_EQ(state.x, 600);
    EXPECT_EQ(state.y, 470);
}

// A pointer outside the ranges is read at the nearest point inside them, on every poll.
TEST_F(MouseTest, RangesClampEveryPoll) {
    MouseSetXRange(5, 630);
    MouseSetYRange(5, 430);
    struct Case {
        int toX, toY, readX, readY;
    };
    // Both limits belong to the range: 5 and 430 are read unchanged, while 4 becomes 5 and 431
    // becomes 430. Each axis is clamped separately, as 0, 240 shows.
    const Case cases[] = {
        {0, 0, 5, 5},         {639, 479, 630, 430}, {4, 431, 5, 430},     {631, 4, 630, 5},
        {300, 200, 300, 200}, {5, 430, 5, 430},     {320, 479, 320, 430}, {0, 240, 5, 240},
    };
    for (const Case& c : cases) {
        MouseDriverMotion(c.toX, c.toY);
        MouseRead(state);
        EXPECT_EQ(state.x, c.readX) << c.toX << ", " << c.toY;
        EXPECT_EQ(state.y, c.readY) << c.toX << ", " << c.toY;
    }
}

// The equality is exact, so MouseRead itself moves the clock on, and a loop that does nothing but
// poll still lets time pass.
TEST_F(MouseTest, EachPollCostsOneMillisecond) {
    const std::int64_t start = ClockNowUs();
    for (int i = 0; i < 10; ++i) MouseRead(state);
    EXPECT_EQ(ClockNowUs() - start, 10 * 1000);
}

struct ButtonCase {
    std::uint16_t word;
    bool left, middle, right;
};

TEST_F(MouseTest, EachButtonFlagFromItsOwnBit) {
    // The word's bits are 1 for left, 2 for right and 4 for middle, which is not the order of the
    // flags in ButtonCase. Word 3 is therefore left and right.
    const ButtonCase cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, false, true},
        {4, false, true, false},  {3, true, false, true},  {7, true, true, true},
    };
    for (const ButtonCase& c : cases) {
        MouseDriverButtons(c.word);
        MouseRead(state);
        EXPECT_EQ(state.left, c.left) << "buttons " << c.word;
        EXPECT_EQ(state.middle, c.middle) << "buttons " << c.word;
        EXPECT_EQ(state.right, c.right) << "buttons " << c.word;
    }
}

TEST_F(MouseTest, CursorShapeIsTheHandWithItsHotSpotAndLeavesRegistersAlone) {
    // Four different values reveal a register that is overwritten as well as two that are swapped.
    MouseRegisters = {0x1111, 0x2222, 0x3333, 0x4444};
    MouseSetCursorShape();
    EXPECT_EQ(MouseRegisters.ax, 0x1111);
    EXPECT_EQ(MouseRegisters.bx, 0x2222);
    EXPECT_EQ(MouseRegisters.cx, 0x3333);
    EXPECT_EQ(MouseRegisters.dx, 0x4444);

    const MouseCursorView view = MouseDriverCursor();
    EXPECT_EQ(view.hotX, 1);
    EXPECT_EQ(view.hotY, 0);
    // Bit 15 is the leftmost column. The driver ANDs the picture with the screen mask and then
    // XORs the cursor mask: a 1 in the screen mask with a 0 in the cursor mask keeps the
    // background, two zeros give black, and 0 with 1 gives white.
    const std::array<std::uint16_t, 16> screen = {0xF3FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE07F,
                                                  0xC00F, 0x8001, 0x0000, 0x0000, 0x0000, 0x0000,
                                                  0x0000, 0x8000, 0xC001, 0xE001};
    const std::array<std::uint16_t, 16> cursor = {0x0000, 0x0C00, 0x0C00, 0x0C00, 0x0C00, 0x0C00,
                                                  0x0D80, 0x2DB0, 0x6DB6, 0x6DB6, 0x6DB6, 0x7FFE,
                                                  0x7FFE, 0x3FFE, 0x1FFC, 0x0000};
    EXPECT_EQ(view.screenMask, screen);
    EXPECT_EQ(view.cursorMask, cursor);
}

TEST_F(MouseTest, HandReportsThePixelUnderColumnOneOfItsTopRow) {
    MouseSetCursorShape();
    MouseShow();
    MouseDriverMotion(200, 100);
    MouseRead(state);
    ASSERT_EQ(state.x, 200);
    ASSERT_EQ(state.y, 100);
    // Colour 7 is neither the outline's 0 nor the fill's 15, so a pixel the cursor leaves alone
    // can be told from one it draws.
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 7);
    MouseDriverDrawCursor(frame);
    const auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * ScreenWidth + x]; };
    // The fingertip's black outline lies three pixels right of the reported point, on the same line.
    EXPECT_EQ(at(200, 100), 7);
    // With the hot spot in column 1, column c of the shape lands at x = 199 + c. The top row's
    // screen mask F3FF has zeros in columns 4 and 5, hence black at 203 and 204 only.
    EXPECT_EQ(at(202, 100), 7);
    EXPECT_EQ(at(203, 100), 0);
    EXPECT_EQ(at(204, 100), 0);
    EXPECT_EQ(at(205, 100), 7);
    EXPECT_EQ(at(200, 99), 7);
    // Row 1: outline, two white pixels, outline.
    EXPECT_EQ(at(202, 101), 0);
    EXPECT_EQ(at(203, 101), 15);
    EXPECT_EQ(at(204, 101), 15);
    EXPECT_EQ(at(205, 101), 0);
}

// A vector that is set is not proof of a driver: one that leads only to an IRET counts as absent
// too.
TEST(MouseDriverPresent, FollowsTheVector) {
    const std::pair<MouseDriverKind, bool> cases[] = {
        {MouseDriverKind::Absent, false},
        {MouseDriverKind::IretOnly, false},
        {MouseDriverKind::Installed, true},
    };
    for (const auto& [kind, present] : cases) {
        ReplaySetUp({.mouseDriver = kind});
        EXPECT_EQ(MouseDriverPresent(), present) << static_cast<int>(kind);
    }
}

// The message goes to standard output; the death test reads standard error, so send one to the other.
void InitWithOutputOnStderr() {
    // This replaces standard output for the whole process, so it belongs only in the child process
    // of a death test.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    MouseInit();
    // Reached only when MouseInit returns; the line then appears in the output of the failed death
    // test.
    std::fputs("MouseInit returned\n", stderr);
}

TEST(MouseInitDeathTest, NoDriverEndsWithMessageAndCodeOne) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // death test in question, instead of continuing from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MouseDriverKind kind : {MouseDriverKind::Absent, MouseDriverKind::IretOnly}) {
        // The machine is set up inside the statement, so it is the child that gets the missing
        // driver. The exit code and the message must both match.
        EXPECT_EXIT(
            {
                ReplaySetUp({.mouseDriver = kind});
                InitWithOutputOnStderr();
            },
            ::testing::ExitedWithCode(1), ">>>FOUT: Muis-driver niet gevonden\\. Terug naar DOS\\.\n")
            << static_cast<int>(kind);
    }
}

TEST(MouseInit, WithDriverResetsAndReturns) {
    ReplaySetUp({});
    MouseInit();
    // The cursor has to be visible first, or the second MouseInit would have nothing to change and
    // the last check would prove nothing.
    MouseShow();
    EXPECT_TRUE(MouseDriverCursor().visible);
    MouseInit(); // resets: hidden again
    EXPECT_FALSE(MouseDriverCursor().visible);
}

} // namespace
