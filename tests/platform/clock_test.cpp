// Emulated time, the drawing cost model, the speaker's changes and the pseudo-random source.
#include "hosts/replay/host_replay.h"
#include "platform/graph.h"
#include "platform/host/keyboard.h"
#include "platform/host/random.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Checks the emulated clock, the time charged for drawing, the pseudo-random source and the
// speaker's output. The fixture sets up the replay host before each test, and durations are
// differences between two ClockNowUs readings, so the speed of the test machine does not enter
// into them. The drawing limits are bands rather than exact costs, which leaves the cost model
// room for adjustment.
class Clock : public ::testing::Test {
  protected:
    void SetUp() override { ReplaySetUp({}); }
};

TEST_F(Clock, DelaysAndPollsAdvanceEmulatedTime) {
    const std::int64_t start = ClockNowUs();
    Delay(150);
    EXPECT_EQ(ClockNowUs() - start, 150'000);
    Delay(0);
    EXPECT_EQ(ClockNowUs() - start, 150'000);
    KeyPressed(); // a poll that finds nothing
    KeyboardPush('a');
    KeyPressed(); // and one that finds a key
    EXPECT_EQ(ClockNowUs() - start, 152'000);
    EXPECT_EQ(ClockNowMs(), ClockNowUs() / 1000);
}

template <typename Draw> std::int64_t EmulatedUs(Draw draw) {
    const std::int64_t start = ClockNowUs();
    draw();
    return ClockNowUs() - start;
}

// The screen must behave like the PC the programs were written for: these are the loads they put on it.
TEST_F(Clock, DrawingTakesAsLongAsOnThePcOfTheDay) {
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    const std::int64_t dissolve = EmulatedUs([] {
        SetFillStyle(SolidFill, 0);
        for (int i = 0; i < 10'000; ++i) {
            // Random(639) ends at 638, so a box can reach x = 643 and cross the right edge. The
            // limits below allow 70 to 130 microseconds a box.
            const int x = Random(639), y = Random(479);
            Bar(x, y, x + 5, y + 5);
        }
    });
    EXPECT_GE(dissolve, 700'000);
    EXPECT_LE(dissolve, 1'300'000);
    const std::int64_t fullScreen = EmulatedUs([] { Bar(0, 0, ScreenWidth - 1, ScreenHeight - 1); });
    EXPECT_LE(fullScreen, 60'000);
    // Four lines of sixty shadowed characters, each drawn twice in its own colour, then cleared.
    const std::int64_t textPage = EmulatedUs([] {
        SetTextStyle(DefaultFont, HorizDir, 1);
        for (int line = 0; line < 4; ++line) {
            for (int column = 0; column < 60; ++column) {
                const std::string text(1, static_cast<char>('A' + column % 26));
                SetColor(14);
                OutTextXY(10 + column * 8, 100 + line * 8, text);
                SetColor(6);
                OutTextXY(11 + column * 8, 101 + line * 8, text);
            }
        }
        SetFillStyle(SolidFill, 0);
        Bar(10, 100, 10 + 60 * 8, 100 + 4 * 8);
    });
    // The loops make 4 * 60 * 2 = 480 text calls, and the one clearing bar is included in the
    // time.
    EXPECT_GE(textPage, 30'000);
    EXPECT_LE(textPage, 80'000);
    CloseGraph();
}

TEST_F(Clock, EveryPixelCostsTheSameHoweverTheCallsSplitThem) {
    // A call costs a fixed part plus a share per pixel set. A thousand pixels more cost the same
    // whether one bar adds them or a thousand cheap calls add one each, to within the microsecond each
    // measurement may round away.
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    SetColor(15);
    SetFillStyle(SolidFill, 15);
    const std::int64_t onePixelCalls = EmulatedUs([] {
        for (int i = 0; i < 1000; ++i) PutPixel(i % 600, 10, 15);
    });
    const std::int64_t twoPixelCalls = EmulatedUs([] {
        for (int i = 0; i < 1000; ++i) Line(i % 600, 20, i % 600 + 1, 20);
    });
    const std::int64_t oneBarOfOne = EmulatedUs([] { Bar(0, 100, 0, 100); });
    const std::int64_t oneBarOf1001 = EmulatedUs([] { Bar(0, 100, 6, 242); }); // 7 x 143
    EXPECT_GT(oneBarOf1001 - oneBarOfOne, 10);
    EXPECT_NEAR(static_cast<double>(twoPixelCalls - onePixelCalls),
                static_cast<double>(oneBarOf1001 - oneBarOfOne), 2.0);
    CloseGraph();
}

TEST_F(Clock, RandomIsTheSameSequenceEveryRun) {
    RandomReset();
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) first.push_back(Random(639));
    RandomReset();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random(639), first[static_cast<std::size_t>(i)]) << i;
    // A source stuck on one value would pass the comparison above.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(Clock, RandomStaysInRangeAndCoversItEvenly) {
    // Range 1 leaves 0 as the sole result, and 0x7FFFFFFF would expose an overflow in the scaling.
    for (const int range : {1, 2, 7, 479, 639, 65535, 0x7FFFFFFF}) {
        for (int i = 0; i < 2000; ++i) {
            const int r = Random(range);
            ASSERT_GE(r, 0) << range;
            ASSERT_LT(r, range) << range;
        }
    }
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    std::array<int, 10> counts{};
    for (int i = 0; i < 100'000; ++i) ++counts[static_cast<std::size_t>(Random(10))];
    // An even spread gives 10'000 per value; the band allows 5 percent either way.
    for (const int count : counts) {
        EXPECT_GT(count, 9'500);
        EXPECT_LT(count, 10'500);
    }
}

TEST_F(Clock, SpeakerReportsOnlyChanges) {
    ::testing::internal::CaptureStdout();
    Sound(500);
    Sound(500);
    Sound(600);
    NoSound();
    NoSound();
    Sound(0);
    const std::string events = ::testing::internal::GetCapturedStdout();
    // Six calls give three lines: the repeated 500, the second NoSound and Sound(0) during silence
    // add nothing. The pattern must match the whole output, so an extra line fails.
    EXPECT_THAT(events, ::testing::MatchesRegex("[0-9]+ tone 500\n[0-9]+ tone 600\n[0-9]+ silence\n"));
}

} // namespace
