// The real-time pacing of the showing hosts, against a pretend outside world whose clock moves only when
// the pacing waits (each wait oversleeping a little, as real ones do).
#include "graph_fixture.h"
#include "hosts/host_pacing.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

constexpr std::int64_t OversleepUs = 300;

std::int64_t realNowUs = 0;
std::vector<int> waits;
int turns = 0;

std::int64_t PretendRealUs() {
    return realNowUs;
}
bool NoFramePending() {
    return false;
}
void NoPresent(std::int64_t) {}
void PretendWait(int ms) {
    waits.push_back(ms);
    realNowUs += ms * 1000 + OversleepUs;
}
void PretendTurn() {
    ++turns;
}

PacingHost Pretend(std::int64_t longIdleAfterUs = 0, int longIdleWaitMs = 0) {
    return {PretendRealUs, NoFramePending, NoPresent,       PretendWait,
            PretendTurn,   1'000,          longIdleAfterUs, longIdleWaitMs};
}

// On a screen in graphics mode, where drawing tells a poll from a wait for the user.
class Pacing : public GraphTest {
  protected:
    void SetUp() override {
        GraphTest::SetUp();
        realNowUs = 0;
        waits.clear();
        turns = 0;
    }
    PacingState state;
};

TEST_F(Pacing, AheadOfRealTimeWaitsItOffAndKeepsTheSchedule) {
    EXPECT_EQ(PacedAdvance(state, Pretend(), 20'000, false), 20'000);
    EXPECT_GE(realNowUs, 20'000);
    EXPECT_EQ(waits, std::vector<int>{20});
    // A run of short waits does not drift: the oversleeping is not adopted.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(PacedAdvance(state, Pretend(), 20'000 + i * 10'000, false), 20'000 + i * 10'000);
}

// Waits are whole milliseconds, rounded up so that one wait reaches its moment: 20.5 ms ahead is one
// wait of 21, never 20 and then another.
TEST_F(Pacing, AWaitLastsTheTimeAheadRoundedUp) {
    const std::int64_t ahead[] = {2'001, 20'500, 20'999, 21'000};
    const int expected[] = {3, 21, 21, 21};
    for (int i = 0; i < 4; ++i) {
        realNowUs = 0;
        waits.clear();
        PacingState s;
        PacedAdvance(s, Pretend(), ahead[i], false);
        EXPECT_EQ(waits, std::vector<int>{expected[i]}) << ahead[i] << " us ahead";
    }
}

bool framePending = false;
bool FramePending() {
    return framePending;
}
void PresentFromAFrameInterval(std::int64_t realUs) {
    if (realUs >= FrameIntervalUs) framePending = false;
}

// 40 ms ahead with a frame due at 16.667 ms: the first wait ends at the frame (17 ms, rounded up),
// which is then shown; the second waits off the rest, 40 - 17.3 = 22.7, rounded up to 23.
TEST_F(Pacing, AheadWithAFrameDueTheWaitEndsAtTheFrame) {
    framePending = true;
    state.lastPresentUs = 0;
    PacingHost host = Pretend();
    host.framePending = FramePending;
    host.presentIfDue = PresentFromAFrameInterval;
    EXPECT_EQ(PacedAdvance(state, host, 40'000, false), 40'000);
    EXPECT_EQ(waits, (std::vector<int>{17, 23}));
    EXPECT_FALSE(framePending);
}

TEST_F(Pacing, WithinTheSlackOrBehindANoticeableLagTheScheduleStands) {
    realNowUs = 100'000;
    EXPECT_EQ(PacedAdvance(state, Pretend(), 100'000 + AheadSlackUs, false), 100'000 + AheadSlackUs);
    EXPECT_EQ(PacedAdvance(state, Pretend(), 60'000, false), 60'000);
    EXPECT_TRUE(waits.empty());
}

TEST_F(Pacing, AStallGivesUpTheLostTime) {
    realNowUs = 200'000;
    EXPECT_EQ(PacedAdvance(state, Pretend(), 100'000, false), 200'000);
}

TEST_F(Pacing, AProgramThatComputesStillGivesTheOutsideWorldTurns) {
    realNowUs = 5'000;
    PacedAdvance(state, Pretend(), 5'000, false);
    EXPECT_EQ(turns, 1);
}

TEST_F(Pacing, APollThatFindsNothingTwiceWaitsForTheUserOnRealTime) {
    realNowUs = 50'000;
    EXPECT_EQ(PacedAdvance(state, Pretend(), 50'000, true), 50'000);
    EXPECT_TRUE(waits.empty());
    const std::int64_t clock = PacedAdvance(state, Pretend(), 51'000, true);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0], 10);
    EXPECT_EQ(clock, realNowUs);
    // Drawing in between is no wait for the user.
    PutPixel(1, 1, 15);
    PacedAdvance(state, Pretend(), clock, true);
    EXPECT_EQ(waits.size(), 1u);
}

TEST_F(Pacing, ALongWaitForTheUserWaitsInLongerStepsWhereTheHostAsks) {
    for (const auto& [longAfterUs, longMs, lastWaitMs] :
         {std::tuple{100'000, 100, 100}, std::tuple{0, 0, 10}}) {
        PacingState s;
        waits.clear();
        for (int i = 0; i < 30; ++i) PacedAdvance(s, Pretend(longAfterUs, longMs), realNowUs, true);
        EXPECT_EQ(waits.back(), lastWaitMs) << "long waits after " << longAfterUs << " us";
    }
}

// Waits for the user of 10 ms, each oversleeping by 0.3: the first wait starts the run, and the wait
// after ten of them (103 ms, past the host's 100 ms) is the first long one.
TEST_F(Pacing, TheLongWaitsBeginOnceTheUserHasBeenAwaitedThatLong) {
    for (int i = 0; i < 14; ++i) PacedAdvance(state, Pretend(100'000, 100), realNowUs, true);
    EXPECT_EQ(waits, (std::vector<int>{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 100, 100, 100}));
}

// What tells a wait for the user is a drawing since the last empty poll, whatever steps came between:
// a step that is no poll does not make the drawing before it old.
TEST_F(Pacing, DrawingBetweenEmptyPollsIsNoWaitForTheUserThoughOtherStepsFollowIt) {
    realNowUs = 50'000;
    PacedAdvance(state, Pretend(), 50'000, true);
    PutPixel(1, 1, 15);
    PacedAdvance(state, Pretend(), 50'000, false);
    PacedAdvance(state, Pretend(), 50'000, true);
    EXPECT_TRUE(waits.empty());
}

// A run of waits for the user ends when the program does something: the long waits are counted from
// the start of the run that is going on. Seven waits of 10.3 ms, a drawing, then ten short waits again
// (103 ms) before the first long one.
TEST_F(Pacing, TheLongWaitsCountFromTheLatestRunOfWaitsForTheUser) {
    for (int i = 0; i < 8; ++i) PacedAdvance(state, Pretend(100'000, 100), realNowUs, true);
    PutPixel(1, 1, 15);
    PacedAdvance(state, Pretend(100'000, 100), realNowUs, true);
    for (int i = 0; i < 12; ++i) PacedAdvance(state, Pretend(100'000, 100), realNowUs, true);
    std::vector<int> expected(17, 10);
    expected.insert(expected.end(), {100, 100});
    EXPECT_EQ(waits, expected);
}

// A frame overdue cuts a wait for the user short, but never to nothing: a waiting program that asked
// for no time at all would spin.
TEST_F(Pacing, AWaitForTheUserWithAFrameOverdueStillLastsAMillisecond) {
    framePending = true;
    state.lastPresentUs = 0;
    realNowUs = 50'000;
    PacingHost host = Pretend();
    host.framePending = FramePending;
    host.presentIfDue = [](std::int64_t) {}; // the frame stays due
    PacedAdvance(state, host, 50'000, true);
    PacedAdvance(state, host, 50'000, true);
    EXPECT_EQ(waits, std::vector<int>{1});
    framePending = false;
}

// While the program computes, the outside world gets a turn once a whole interval (1 ms here) has
// passed since the last, not a microsecond later.
TEST_F(Pacing, ATurnComesOnceItsIntervalHasPassed) {
    for (const auto& [real, expected] : {std::pair{999, 0}, std::pair{1'000, 1}, std::pair{1'001, 1}}) {
        turns = 0;
        realNowUs = real;
        PacingState s;
        PacedAdvance(s, Pretend(), real, false);
        EXPECT_EQ(turns, expected) << real << " us";
    }
}

} // namespace
