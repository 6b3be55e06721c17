// The replay tool as outside checks use it: exit statuses, event lines and the machine options, run on
// the hosts' own demo program (digits end it with that code, t beeps, Escape ends it normally).
#include "test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::RunReplay;
using testing_support::TempDir;

// Runs the tool as a process of its own, each time in a fresh temporary directory, and judges it
// by what comes back: exit code, standard output, standard error and the files left there. Three
// tables of cases drive parameterised tests, for how a run ends, for machines that lack something,
// and for faults of the tool's own input. Single tests cover the times on event lines and the
// screenshots. No state passes from one run to the next.
struct ExitCase {
    std::string name;
    std::string script;
    int status;
    std::string lastLine; // of standard output; empty when there is none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExitCase; without it a failure shows the case's raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayExitStatus : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ReplayExitStatus, IsTheProgramsOwnOrZeroWhenTheScriptRunsOut) {
    TempDir dir;
    const ProcessResult run = RunReplay("demo", GetParam().script, dir.path);
    EXPECT_EQ(run.exitCode, GetParam().status) << run.err;
    // The empty case needs its own branch: as a pattern it would become "\n$", which cannot match
    // empty output.
    if (GetParam().lastLine.empty())
        EXPECT_EQ(run.out, "");
    else
        EXPECT_TRUE(std::regex_search(run.out, std::regex(GetParam().lastLine + "\n$"))) << run.out;
}

// OwnZero and ScriptRanOut both give status 0; only the exit line tells a program that ended from
// a script that ran out.
INSTANTIATE_TEST_SUITE_P(
    Demo, ReplayExitStatus,
    ::testing::Values(ExitCase{"OwnCode", "wait 20\ntype 7\nwait 1000\n", 7, "^[0-9]+ exit 7"},
                      ExitCase{"OwnZero", "wait 20\nkey escape\nwait 1000\n", 0, "^[0-9]+ exit 0"},
                      ExitCase{"ScriptRanOut", "wait 500\nmove 3 3\nclick left\n", 0, ""},
                      ExitCase{"EmptyScript", "# nothing\n", 0, ""},
                      ExitCase{"OnlyAWait", "wait 20\n", 0, ""}),
    [](const auto& test) { return test.param.name; });

TEST(ReplayTool, EventLinesCarryTheEmulatedTime) {
    TempDir dir;
    // The 3 is typed at 200 + 1000 = 1200 ms. The last wait leaves the program time to read it
    // before the script runs out.
    const ProcessResult run = RunReplay("demo", "wait 200\ntype t\nwait 1000\ntype 3\nwait 100\n", dir.path);
    EXPECT_EQ(run.exitCode, 3);
    std::smatch m;
    // The whole output must match, so an extra line fails too. It is an assertion because
    // std::stol throws on the empty captures of a failed match.
    ASSERT_TRUE(
        std::regex_match(run.out, m, std::regex("([0-9]+) tone 880\n([0-9]+) silence\n([0-9]+) exit 3\n")))
        << run.out;
    const long tone = std::stol(m[1]), silence = std::stol(m[2]), exit = std::stol(m[3]);
    // The demo polls every few milliseconds once its first screen is drawn.
    EXPECT_GE(tone, 200);
    EXPECT_LT(tone, 210);
    // Exact, unlike the other times: the polling delay moves the start of the tone, not its
    // length.
    EXPECT_EQ(silence - tone, 200);
    EXPECT_GE(exit, 1200);
    EXPECT_LT(exit, 1210);
}

TEST(ReplayTool, ShotsLandWhereReplayWasStarted) {
    TempDir dir;
    const ProcessResult run = RunReplay("demo", "wait 200\nshot bars.png\nscreen seen.png\n", dir.path);
    // Stops here on failure, since the picture loaded next exists only after a good run.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto shot = testing_support::LoadShot(dir / "bars.png");
    EXPECT_EQ(shot.At(45, 20), 1);
    EXPECT_EQ(shot.At(639, 39), 15);
    EXPECT_TRUE(std::filesystem::exists(dir / "seen.png"));
}

struct MachineCase {
    std::string name;
    std::vector<std::string> options;
    // The complete standard output, compared exactly, final newline included.
    std::string out;
};

void PrintTo(const MachineCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayMachineOptions : public ::testing::TestWithParam<MachineCase> {};

TEST_P(ReplayMachineOptions, GiveTheProgramsMessageAndExitCodeOne) {
    TempDir dir;
    // The shot is a tripwire: it comes after 1000 ms, so a file would mean the program had
    // survived its start.
    const ProcessResult run = RunReplay("demo", "wait 1000\nshot never.png\n", dir.path, GetParam().options);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
}

// The 0 before "exit 1" is the emulated time: the program gives up before the clock moves.
const std::string NoDriver = ">>>FOUT: Muis-driver niet gevonden. Terug naar DOS.\n0 exit 1\n";

// With both the driver and VGA missing, the driver's message is expected, which pins the order of
// the program's checks.
INSTANTIATE_TEST_SUITE_P(
    Demo, ReplayMachineOptions,
    ::testing::Values(MachineCase{"NoMouseDriver", {"--no-mouse-driver"}, NoDriver},
                      MachineCase{"IretMouseDriver", {"--iret-mouse-driver"}, NoDriver},
                      MachineCase{"NoDriverBeforeNoVga", {"--no-vga", "--no-mouse-driver"}, NoDriver},
                      MachineCase{"NoVga",
                                  {"--no-vga"},
                                  "BGI Error: Graphics not initialized (use InitGraph)\n0 exit 1\n"}),
    [](const auto& test) { return test.param.name; });

struct FaultCase {
    std::string name;
    // BAD likewise stands for a script with a fault in its third line.
    std::vector<std::string> arguments; // after the tool's path; SCRIPT stands for a good script
    std::string message;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReplayFaults, ExitWith125AndSayWhy) {
    TempDir dir;
    testing_support::WriteText(dir / "good.replay", "wait 10\n");
    testing_support::WriteText(dir / "bad.replay", "wait 10\n# fine\nclick thumb\n");
    // Built by hand because RunReplay takes a program and a script, while some cases leave these
    // out.
    std::vector<std::string> argv{REPLAY_PATH};
    // The placeholders are filled in here because the table is built before the temporary
    // directory exists. Other arguments pass unchanged.
    for (const std::string& a : GetParam().arguments)
        argv.push_back(a == "SCRIPT" ? (dir / "good.replay").string()
                       : a == "BAD"  ? (dir / "bad.replay").string()
                                     : a);
    const ProcessResult run = RunProcess(argv, dir.path);
    EXPECT_EQ(run.exitCode, 125);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Tool, ReplayFaults,
    ::testing::Values(
        FaultCase{"BadLine", {"demo", "BAD"}, "line 3: unknown button \"thumb\""},
        FaultCase{"UnknownProgram", {"tekenbus", "SCRIPT"}, "unknown program tekenbus"},
        FaultCase{"NoScript", {"demo"}, "usage: replay"}, FaultCase{"NoArguments", {}, "usage: replay"},
        FaultCase{"ThreeOperands", {"demo", "SCRIPT", "SCRIPT"}, "a program and a script are needed"},
        FaultCase{"UnknownOption", {"demo", "SCRIPT", "--fast"}, "unknown option --fast"},
        FaultCase{"TwoDrivers", {"demo", "SCRIPT", "--no-mouse-driver", "--iret-mouse-driver"}, "choose one"},
        FaultCase{"MissingScript", {"demo", "nowhere.replay"}, "cannot read nowhere.replay"}),
    [](const auto& test) { return test.param.name; });

TEST(ReplayTool, AShotThatCannotBeWrittenEndsTheRunWith125) {
    TempDir dir;
    const ProcessResult run = RunReplay("demo", "wait 10\nshot no/such/dir/x.png\nwait 10\n", dir.path);
    EXPECT_EQ(run.exitCode, 125);
    EXPECT_NE(run.err.find("line 2: cannot write"), std::string::npos) << run.err;
}

} // namespace
