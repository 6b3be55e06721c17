// The replay script: what it refuses (with the line named) and when its events reach the machine.
#include "hosts/replay/host_replay.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/host/mouse.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the replay host's script parser, command line and event delivery, and reads the results
// back from the mouse driver, the key buffer and the clock. ReplaySetUp comes first, because it
// drops a loaded script; ReplayLoadScript then returns a message or nothing, and HostAdvance or
// Delay moves time on so that due events arrive. Scripts and Delay count in milliseconds,
// HostAdvance in microseconds. Running past a script's end exits the process, which is why many
// scripts here close with a wait of 60,000.
struct BadScript {
    std::string script;
    std::string expected; // the start of the message
};

// GoogleTest finds this function by its name and argument type and prints the script for a
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.script;
}

class ReplayScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ReplayScriptErrors, NameTheLineAndWhatIsWrong) {
    ReplaySetUp({});
    const auto error = ReplayLoadScript(GetParam().script);
    ASSERT_TRUE(error.has_value());
    // Only as many characters as the case expects are compared, so a case may stop at "wait needs"
    // and leave the rest of the wording free. A message shorter than that fails the comparison.
    EXPECT_EQ(error->substr(0, GetParam().expected.size()), GetParam().expected) << *error;
}

INSTANTIATE_TEST_SUITE_P(
    Parser, ReplayScriptErrors,
    ::testing::Values(
        BadScript{"jump 3\n", "line 1: unknown command \"jump\""},
        BadScript{"# first\n\nWait 5\n", "line 3: unknown command \"Wait\""},
        BadScript{"wait 5\r\nwait\r\n", "line 2: wait needs"},
        BadScript{"wait x\n", "line 1: \"x\" is not a whole number"},
        BadScript{"wait 1.5\n", "line 1: \"1.5\" is not a whole number"},
        BadScript{"wait -5\n", "line 1: -5 is out of range"},
        BadScript{"wait 99999999999999999999\n", "line 1: 99999999999999999999 is out of range"},
        BadScript{"wait 5 6\n", "line 1: too many arguments for wait"},
        BadScript{"move 10\n", "line 1: move needs"},
        BadScript{"move 10 y\n", "line 1: \"y\" is not a whole number"},
        BadScript{"move -99999999999999999999 0\n", "line 1: -99999999999999999999 is out of range"},
        BadScript{"move 0 -99999999999999999999\n", "line 1: -99999999999999999999 is out of range"},
        BadScript{"press\n", "line 1: press needs a button"},
        BadScript{"press thumb\n", "line 1: unknown button \"thumb\""},
        BadScript{"release Left\n", "line 1: unknown button \"Left\""},
        BadScript{"click left soon\n", "line 1: \"soon\" is not a whole number"},
        BadScript{"click left 5 6\n", "line 1: too many arguments for click"},
        BadScript{"key pgup\n", "line 1: unknown key \"pgup\""},
        BadScript{"key\n", "line 1: key needs a key name"},
        BadScript{"wait 1\nshot\n", "line 2: shot needs a file name"},
        BadScript{"screen # no name\n", "line 1: screen needs a file name"},
        BadScript{"type 5 \xE2\x82\xAC\n", "line 1: type: a character"}));

// Each mouse driver option leaves interrupt 33h as it says: no driver is a vector of 0000:0000, the
// other a vector to an IRET (CFh); without either, a driver that is neither.
TEST(ReplayCommandLine, TheDriverOptionsSetTheMouseVectorAsTheySay) {
    // The options stand once after and once before the operands. The --no-vga case shows that an
    // option for something else leaves the mouse vector as it is without options.
    const struct {
        std::vector<std::string_view> arguments;
        bool null;
        bool iret;
    } cases[] = {{{"demo", "S", "--no-mouse-driver"}, true, false},
                 {{"--iret-mouse-driver", "demo", "S"}, false, true},
                 {{"demo", "S", "--no-vga"}, false, false},
                 {{"demo", "S"}, false, false}};
    for (const auto& c : cases) {
        std::string named;
        for (const std::string_view a : c.arguments) named += std::string(a) + " ";
        const ReplayCommandLine line = ParseReplayCommandLine(c.arguments);
        ASSERT_EQ(line.error, "") << named;
        ReplaySetUp(line.options);
        const FarPointer vector = GetInterruptVector(0x33);
        EXPECT_EQ(vector.segment == 0 && vector.offset == 0, c.null) << named;
        // A null vector points at the start of the interrupt table and not at a handler, so the
        // byte there would say nothing about an IRET.
        if (!c.null) {
            EXPECT_EQ(PeekByte(vector) == 0xCF, c.iret) << named;
        }
    }
}

// A program and a script, no fewer and no more, whatever options stand between them.
TEST(ReplayCommandLine, TakesExactlyTwoOperands) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string error;
    } cases[] = {{{"demo", "S"}, ""},
                 {{"--no-vga", "demo", "--no-mouse-driver", "S"}, ""},
                 {{}, "a program and a script are needed"},
                 {{"demo"}, "a program and a script are needed"},
                 {{"demo", "S", "T"}, "a program and a script are needed"},
                 {{"demo", "S", "--no-vga", "T"}, "a program and a script are needed"}};
    for (const auto& c : cases) {
        const ReplayCommandLine line = ParseReplayCommandLine(c.arguments);
        EXPECT_EQ(line.error, c.error) << c.arguments.size() << " arguments";
        // Operands are compared only for an accepted line; they keep their order once the options
        // between them are taken out.
        if (c.error.empty()) {
            EXPECT_EQ(line.operands, (std::vector<std::string>{"demo", "S"}));
        }
    }
}

TEST(ReplayScript, ABadScriptLoadsNothing) {
    ReplaySetUp({});
    ASSERT_FALSE(ReplayLoadScript("wait 700\n").has_value());
    ASSERT_TRUE(ReplayLoadScript("wait 100\nbad\n").has_value());
    EXPECT_EQ(ReplayScriptEndUs(), 700'000);
}

TEST(ReplayScript, EndsAfterItsWaitsAndClicks) {
    ReplaySetUp({});
    ASSERT_FALSE(ReplayLoadScript("wait 5\nclick left\nclick right 30  # a short one\n"
                                  "   # an indented comment\n\ntype not a wait 9\n")
                     .has_value());
    // A click without a length holds its button for 100 ms, so the sum is 135,000 us. The type
    // line adds nothing, since the rest of that line is text, including its "wait 9".
    EXPECT_EQ(ReplayScriptEndUs(), (5 + 100 + 30) * 1000);
}

// Function 3 of the mouse driver returns the held buttons in BX, one bit each: 1 for left, 2 for
// right, 4 for middle.
std::uint16_t Buttons() {
    MouseDriverRegisters regs;
    regs.ax = 3;
    MouseDriverInterrupt(regs);
    return regs.bx;
}

// Empties the key buffer, so a later call sees only newer keys. A key without a character fills
// two places in the result, a 0 and then its scan code.
std::vector<int> DrainKeys() {
    std::vector<int> keys;
    while (KeyPressed()) keys.push_back(ReadKey());
    return keys;
}

class ReplayEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        ReplaySetUp({});
        // Registers left at their defaults ask for function 0, the driver's reset.
        MouseDriverRegisters reset;
        MouseDriverInterrupt(reset);
    }
};

TEST_F(ReplayEvents, ArriveAtTheirExactTimeInScriptOrder) {
    ASSERT_FALSE(ReplayLoadScript("move 10 20\n"
                                  "wait 5\n"
                                  "move 1 1\n"
                                  "move 30 40\n"
                                  "press left\n"
                                  "wait 5\n"
                                  "press right\n"
                                  "release left\n"
                                  "click middle 7\n"
                                  "wait 60000\n")
                     .has_value());
    // Events ahead of the first wait are due at time 0, so an advance to 0 is enough to deliver
    // them.
    HostAdvance(0, false);
    EXPECT_EQ(MouseDriverCursor().x, 10);
    EXPECT_EQ(MouseDriverCursor().y, 20);
    // One microsecond short of the 5 ms, nothing more may have arrived.
    HostAdvance(4'999, false);
    EXPECT_EQ(MouseDriverCursor().x, 10);
    EXPECT_EQ(Buttons(), 0);
    // Both moves and the press are due at this moment and arrive in one step. Script order decides
    // where the cursor ends: at 30, 40 and not at 1, 1.
    HostAdvance(5'000, true);
    EXPECT_EQ(MouseDriverCursor().x, 30);
    EXPECT_EQ(MouseDriverCursor().y, 40);
    EXPECT_EQ(Buttons(), 1);
    HostAdvance(10'000, false);
    EXPECT_EQ(Buttons(), 2 | 4); // right held, left let go, middle pressed
    HostAdvance(16'999, false);
    EXPECT_EQ(Buttons(), 2 | 4);
    // The middle click begins at 10 ms and lasts 7, so its release is due at 17,000 us and not at
    // 16,999.
    HostAdvance(17'000, false);
    EXPECT_EQ(Buttons(), 2);
}

// A place left of or above the screen is a place like any other: the driver clamps it to its range,
// whose low edge after a reset is 0.
TEST_F(ReplayEvents, AMoveToANegativePlaceIsClampedByTheDriver) {
    const struct {
        const char* line;
        int x, y;
    } cases[] = {
        {"move -5 20", 0, 20}, {"move 30 -7", 30, 0}, {"move -1 -1", 0, 0}, {"move -640 -480", 0, 0}};
    for (const auto& c : cases) {
        // One test body runs all the cases, so the fixture is set up again by hand: each case
        // starts with a reset driver and without the script of the case before.
        SetUp();
        const auto error = ReplayLoadScript(std::string(c.line) + "\nwait 60000\n");
        // The message is streamed only when the assertion fails, so the error is read only when
        // there is one.
        ASSERT_FALSE(error.has_value()) << c.line << ": " << *error;
        HostAdvance(0, false);
        EXPECT_EQ(MouseDriverCursor().x, c.x) << c.line;
        EXPECT_EQ(MouseDriverCursor().y, c.y) << c.line;
    }
}

TEST_F(ReplayEvents, AWaitOfTheProgramTakesEverythingDueMeanwhile) {
    ASSERT_FALSE(ReplayLoadScript("wait 10\nmove 5 6\nwait 10\nmove 7 8\nwait 60000\n").has_value());
    // The moves are due at 10 and 20 ms, both inside the 25, and the later one decides the place.
    Delay(25);
    EXPECT_EQ(MouseDriverCursor().x, 7);
    EXPECT_EQ(MouseDriverCursor().y, 8);
}

TEST_F(ReplayEvents, KeysGoIntoTheBufferAsThePcDeliversThem) {
    ASSERT_FALSE(ReplayLoadScript("key up\nkey down\nkey left\nkey right\nkey home\nkey end\n"
                                  "key f1\nkey f10\nkey enter\nkey backspace\nkey escape\nkey tab\n"
                                  "key space\ntype aB #\xC3\xA9\nwait 60000\n")
                     .has_value());
    HostAdvance(0, false);
    // In typed text the # is a character and starts no comment, and the two UTF-8 bytes of the
    // last letter become the single code page byte 82h.
    const std::vector<int> expected{0,  72, 0,  80, 0, 75, 0, 77, 0,   71,  0,   79,  0,
                                    59, 0,  68, 13, 8, 27, 9, 32, 'a', 'B', ' ', '#', 0x82};
    EXPECT_EQ(DrainKeys(), expected);
}

TEST_F(ReplayEvents, CtrlCAndCtrlBreakTravelAsTheirOwnKeys) {
    SetCtrlBreakCheck(false);
    ASSERT_FALSE(ReplayLoadScript("key ctrl-break\nkey ctrl-c\ntype x\nwait 60000\n").has_value());
    HostAdvance(0, false);
    // With the check off a break is dropped and Ctrl-C reads as character 3.
    EXPECT_EQ(DrainKeys(), (std::vector<int>{3, 'x'}));
}

TEST_F(ReplayEvents, ASetUpForgetsTheScriptOfTheRunBefore) {
    ASSERT_FALSE(ReplayLoadScript("type a\nwait 60000\n").has_value());
    ReplaySetUp({});
    // The typed letter was due at time 0, so this advance would deliver it if the set-up had kept
    // the script.
    HostAdvance(0, false);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(ReplayEvents, WithoutAScriptTimeRunsOnForever) {
    Delay(3'600'000);
    EXPECT_EQ(ClockNowMs(), 3'600'000);
}

// EXPECT_EXIT runs the block in a child process, so the exit does not end the test program. The
// text printed at 49 ms shows that the end does not come early; the last Delay reaches 50 and must
// not return. Codes 3 and 4 mark a script that did not load and an end that did not come.
TEST(ReplayEnd, StopsTheProgramWithExitCodeZeroWhenTheScriptRunsOut) {
    EXPECT_EXIT(
        {
            ReplaySetUp({});
            if (ReplayLoadScript("wait 50\n")) std::exit(3);
            Delay(49);
            std::fputs("still running\n", stderr);
            Delay(1);
            std::exit(4);
        },
        ::testing::ExitedWithCode(0), "still running");
}

// The program leaves at time 0, long before the script's 50 ms are over, so the 9 cannot be
// mistaken for the script's end, which gives 0.
TEST(ReplayEnd, TheProgramsOwnExitKeepsItsCode) {
    EXPECT_EXIT(
        {
            ReplaySetUp({});
            if (ReplayLoadScript("wait 50\n")) std::exit(3);
            HostExit(9);
        },
        ::testing::ExitedWithCode(9), "");
}

} // namespace
