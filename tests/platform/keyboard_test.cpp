// The key buffer: the character codes the programs read, no key lost however many wait, one
// millisecond per poll, and what Ctrl-C and Ctrl-Break do with the check on and off.
#include "hosts/replay/host_replay.h"
#include "platform/host/keyboard.h"
#include "platform/timer.h"
#include "support/test_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        ReplaySetUp({});
        KeyboardClear();
        SetCtrlBreakCheck(true);
        // A key read waits for ever for a key that is not there: no test may.
        testing_support::EndAfter(60, "a key read in the keyboard test");
    }
    void TearDown() override { testing_support::EndAfter(0, ""); }
};

TEST_F(Keyboard, KeysReadBackWithTheirCodes) {
    KeyboardPush(13);
    KeyboardPush(8);
    KeyboardPush(27);
    KeyboardPush(9);
    KeyboardPush('a');
    KeyboardPushExtended(0x48); // up arrow
    KeyboardPushExtended(0x3B); // F1
    for (const int expected : {13, 8, 27, 9, int{'a'}, 0, 0x48, 0, 0x3B}) EXPECT_EQ(ReadKey(), expected);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Keyboard, NoKeyIsLostHoweverManyWait) {
    constexpr int Count = 20000;
    for (int i = 0; i < Count; ++i) KeyboardPush(static_cast<std::uint8_t>(i % 251 + 1));
    for (int i = 0; i < Count; ++i) ASSERT_EQ(ReadKey(), i % 251 + 1) << "key " << i;
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Keyboard, EachPollCostsOneMillisecond) {
    const std::int64_t start = ClockNowUs();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ClockNowUs() - start, 5000);
    KeyboardPush('x');
    EXPECT_TRUE(KeyPressed());
    EXPECT_TRUE(KeyPressed()); // testing does not take the key
    EXPECT_EQ(ReadKey(), 'x');
}

// In a child process: a loaded script stays with the replay host for the rest of the process.
[[noreturn]] void ReadAKeyTypedLater() {
    ReplaySetUp({});
    if (ReplayLoadScript("wait 50\ntype A\nwait 100\n")) std::_Exit(1);
    const std::int64_t start = ClockNowMs();
    const std::uint8_t key = ReadKey();
    const std::int64_t waited = ClockNowMs() - start;
    std::_Exit(key == 'A' && waited >= 50 && waited <= 51 ? 42 : 2);
}

TEST_F(Keyboard, ReadKeyPollsUntilAKeyArrives) {
    EXPECT_EXIT((testing_support::EndAfter(30, "a key typed later"), ReadAKeyTypedLater()),
                ::testing::ExitedWithCode(42), "");
}

TEST_F(Keyboard, ClearEmptiesTheBuffer) {
    KeyboardPush('a');
    KeyboardPushCtrlC();
    KeyboardClear();
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Keyboard, WithTheCheckOffCtrlCIsCharacterThreeAndCtrlBreakIsDropped) {
    SetCtrlBreakCheck(false);
    KeyboardPushCtrlBreak();
    EXPECT_FALSE(KeyPressed());
    KeyboardPush('a');
    KeyboardPushCtrlC();
    KeyboardPushCtrlBreak();
    KeyboardPush('b');
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 3);
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Keyboard, WithTheCheckOnCtrlCEndsTheProgramAtTheKeyRead) {
    KeyboardPush('a');
    KeyboardPushCtrlC();
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EXIT((testing_support::EndAfter(30, "the key read to end the program"), ReadKey()),
                ::testing::ExitedWithCode(255), "");
}

TEST_F(Keyboard, WithTheCheckOnCtrlBreakEndsTheProgramAtTheKeyRead) {
    KeyboardPushCtrlBreak();
    EXPECT_TRUE(KeyPressed());
    EXPECT_EXIT((testing_support::EndAfter(30, "the key read to end the program"), ReadKey()),
                ::testing::ExitedWithCode(255), "");
}

} // namespace
