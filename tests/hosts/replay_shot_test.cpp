// Shots of video memory and of what the monitor shows, written by the replay host as indexed PNGs.
#include "hosts/png_writer.h"
#include "hosts/replay/host_replay.h"
#include "platform/host.h"
#include "platform/host/graph.h"
#include "platform/host/mouse.h"
#include "platform/timer.h"
#include "platform/video_refresh.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using testing_support::LoadShot;
using testing_support::Shot;
using testing_support::TempDir;

// Has the replay host write PNG files and compares them, pixel by pixel, with video memory or with
// what the monitor should show. The fixture draws a known picture, Take runs a short script and
// loads the file it wrote, and ShowBlockCursor lays a white block over the picture. A "shot" reads
// video memory alone, while a "screen" also follows the cursor, the video refresh and the graphics
// mode.
constexpr std::array<std::uint32_t, 16> EgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

class ReplayShots : public ::testing::Test {
  protected:
    TempDir dir;

    void SetUp() override {
        ReplaySetUp({});
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        // One column band of every colour, and a diagonal so rows differ too.
        for (int colour = 0; colour < 16; ++colour) {
            // Sixteen bands of 40 pixels fill the 640 columns, so the colour at x is x / 40
            // wherever the diagonal does not pass.
            SetFillStyle(SolidFill, colour);
            Bar(colour * 40, 0, colour * 40 + 39, 479);
        }
        SetColor(14);
        Line(0, 0, 479, 479);
    }

    // Runs a script whose shots are named FILE, returning the shot of each name given.
    Shot Take(const std::string& script, const std::string& name) {
        std::string text = script;
        for (std::size_t at = text.find("FILE"); at != std::string::npos; at = text.find("FILE", at))
            text.replace(at, 4, (dir / name).string());
        // The added wait keeps the script from running out, which would end the test process.
        if (const auto error = ReplayLoadScript(text + "wait 60000\n")) ADD_FAILURE() << *error;
        // Advancing to the moment the clock already shows delivers what is due without letting
        // time pass. A script given to Take must therefore not wait before its shot, or the file
        // would not be there to load.
        HostAdvance(ClockNowUs(), false);
        return LoadShot(dir / name);
    }

    static std::vector<std::uint8_t> Video() { return {VideoMemory().begin(), VideoMemory().end()}; }

    // A 16 x 16 white block as cursor, hot spot at its top left, shown at (x, y).
    static void ShowBlockCursor(int x, int y) {
        MouseDriverRegisters regs;
        MouseDriverInterrupt(regs); // reset
        // The first 16 words are the mask ANDed with the screen, the last 16 the mask XORed onto
        // it. Zeros and then ones turn any colour into 15, white.
        std::array<std::uint16_t, 32> masks{};
        for (int row = 0; row < 16; ++row) masks[16 + row] = 0xFFFF;
        regs = {};
        regs.ax = 9;
        regs.esdx = masks;
        MouseDriverInterrupt(regs);
        regs = {};
        regs.ax = 1;
        MouseDriverInterrupt(regs);
        MouseDriverMotion(x, y);
    }
};

TEST_F(ReplayShots, AShotIsVideoMemoryWithTheEgaPalette) {
    const Shot shot = Take("shot FILE\n", "video.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    EXPECT_EQ(shot.index, Video());
    ASSERT_EQ(shot.rgb.size(), 16u * 3);
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = (shot.rgb[i * 3] << 16) | (shot.rgb[i * 3 + 1] << 8) | shot.rgb[i * 3 + 2];
        EXPECT_EQ(rgb, EgaColours[i]) << "colour " << i;
        EXPECT_EQ(ScreenColours[i].r << 16 | ScreenColours[i].g << 8 | ScreenColours[i].b, EgaColours[i]);
    }
    // Column 41 lies in the second band (40 to 79) and column 639 in the last; 300, 300 is on the
    // diagonal, which covers band 7 there.
    EXPECT_EQ(shot.At(41, 300), 1);
    EXPECT_EQ(shot.At(639, 0), 15);
    EXPECT_EQ(shot.At(300, 300), 14);
}

TEST_F(ReplayShots, AShotNeverShowsTheCursorAScreenDoes) {
    ShowBlockCursor(100, 50);
    const Shot shot = Take("shot FILE\n", "video.png");
    // The cursor is shown at this point, so equality also proves that it is not drawn into video
    // memory.
    EXPECT_EQ(shot.index, Video());
    const Shot screen = Take("screen FILE\n", "screen.png");
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool underCursor = x >= 100 && x < 116 && y >= 50 && y < 66;
            ASSERT_EQ(screen.At(x, y), underCursor ? 15 : shot.At(x, y)) << x << "," << y;
        }
}

TEST_F(ReplayShots, AScreenFollowsTheScriptedPointerAndTheHiddenCursorIsNotThere) {
    ShowBlockCursor(0, 0);
    // From 630, 470 the block would reach to 645, 485, so only its first 10 columns and 10 rows
    // are on the screen.
    const Shot moved = Take("move 630 470\nscreen FILE\n", "moved.png");
    EXPECT_EQ(moved.At(630, 470), 15);
    EXPECT_EQ(moved.At(639, 479), 15); // clipped at the screen's edge
    EXPECT_EQ(moved.At(5, 200), 0);
    MouseDriverRegisters hide;
    hide.ax = 2;
    MouseDriverInterrupt(hide);
    EXPECT_EQ(Take("screen FILE\n", "hidden.png").index, Video());
}

TEST_F(ReplayShots, WhileRefreshIsOffTheScreenIsBlackAndVideoMemoryIsNot) {
    ShowBlockCursor(100, 50);
    SetVideoRefresh(false);
    const Shot screen = Take("screen FILE\n", "dark.png");
    EXPECT_EQ(screen.index, std::vector<std::uint8_t>(640 * 480, 0));
    EXPECT_EQ(Take("shot FILE\n", "video.png").index, Video());
    SetVideoRefresh(true);
    // The diagonal is back without any new drawing, as the refresh hides the picture and does not
    // erase it.
    EXPECT_EQ(Take("screen FILE\n", "lit.png").At(300, 300), 14);
}

TEST_F(ReplayShots, OutsideGraphicsModeTheScreenIsBlack) {
    CloseGraph();
    EXPECT_EQ(Take("screen FILE\n", "text.png").index, std::vector<std::uint8_t>(640 * 480, 0));
}

TEST_F(ReplayShots, AShotThatCannotBeWrittenIsAFaultOfReplayNamingItsLine) {
    const std::string script = "wait 1\nshot " + (dir / "missing" / "x.png").string() + "\nwait 60000\n";
    EXPECT_EXIT(
        {
            if (ReplayLoadScript(script)) std::exit(3);
            Delay(2);
            std::exit(4);
        },
        ::testing::ExitedWithCode(125), "line 2: cannot write .*x.png");
}

TEST(PngWriter, RefusesAPictureItWasNotGivenWhole) {
    TempDir dir;
    const std::vector<std::uint8_t> few(10, 1);
    // A 4 x 4 picture needs 16 pixels and only 10 are given; the next call has enough pixels but
    // no width.
    EXPECT_FALSE(WriteShotPng((dir / "short.png").string(), few, 4, 4));
    EXPECT_FALSE(WriteShotPng((dir / "none.png").string(), few, 0, 4));
    EXPECT_FALSE(std::filesystem::exists(dir / "short.png"));
    // An odd width packs its last pixel alone into a byte.
    std::vector<std::uint8_t> odd{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // The values 1 to 15 each fit a 4-bit pixel, and a row of 5 takes 3 bytes.
    ASSERT_TRUE(WriteShotPng((dir / "odd.png").string(), odd, 5, 3));
    const Shot shot = LoadShot(dir / "odd.png");
    EXPECT_EQ(shot.width, 5);
    EXPECT_EQ(shot.index, odd);
}

} // namespace
