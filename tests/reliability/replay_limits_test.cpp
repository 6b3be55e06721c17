// The replay tool runs scripts from anywhere: times that add up past its range are refused, and a long
// type line costs memory in proportion to its length.
#include "child_process.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ProcessResult;
using testing_support::RunReplay;
using testing_support::TempDir;
using testing_support::WriteText;

std::string Repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// A thousand of the longest waits reach the script's limit exactly; one more step goes past it.
TEST(ReplayLimits, TimesAddingUpPastTheRangeAreRefusedWithTheirLine) {
    TempDir dir;
    for (const std::string last : {"wait 1\n", "click left 1\n"}) {
        SCOPED_TRACE(last);
        const ProcessResult run = RunReplay("demo", Repeated("wait 1000000000\n", 1000) + last, dir.path);
        EXPECT_EQ(run.exitCode, 125);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("line 1001: the script's times add up to more than"), std::string::npos)
            << run.err;
    }
}

TEST(ReplayLimits, TheUsageTextNamesThem) {
    TempDir dir;
    const ProcessResult run = testing_support::RunProcess({REPLAY_PATH}, dir.path);
    EXPECT_EQ(run.exitCode, 125);
    EXPECT_NE(run.err.find("at most 1000000000 ms"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("at most 1000000000000 ms"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("a type line takes memory in proportion to its length"), std::string::npos)
        << run.err;
}

// Before, each typed character cost an event of its own, a hundred bytes and more; now the line is kept
// once as its character codes.
TEST(ReplayLimits, ATypeLineCostsMemoryInProportionToItsLength) {
    TempDir dir;
    constexpr long Length = 8 << 20;
    WriteText(dir / "short.replay", "type A\nwait 10\n");
    WriteText(dir / "long.replay", "type " + std::string(Length, 'A') + "\nwait 10\n");
    const auto run = [&](const char* script) {
        return reliability::RunMeasured({REPLAY_PATH, "demo", (dir / script).string()}, dir.path);
    };
    const reliability::ChildEnd small = run("short.replay");
    const reliability::ChildEnd large = run("long.replay");
    ASSERT_EQ(small.exitCode, 0);
    ASSERT_EQ(large.exitCode, 0);
    // The script text, its codes and the key buffer: a few bytes a character, not a hundred.
    EXPECT_LT((large.maxRssKb - small.maxRssKb) * 1024, 16 * Length)
        << small.maxRssKb << " kB against " << large.maxRssKb << " kB";
}

} // namespace
