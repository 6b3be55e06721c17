// The machine's power-on and its at-exit work, as the hosts use them.
#include "hosts/replay/host_replay.h"
#include "platform/dos.h"
#include "platform/host/graph.h"
#include "platform/host/keyboard.h"
#include "platform/host/video_refresh.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Listing;
using testing_support::TempDir;
using testing_support::WriteText;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whatever a run before left behind, a power-on gives the program the machine it would find at boot.
TEST(Machine, PowerOnLeavesNothingOfTheRunBefore) {
    ReplaySetUp({});
    const int firstDraw = Random(1000);
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    RegisterBGIfont();
    SetVideoRefresh(false);
    SetCtrlBreakCheck(false);
    KeyboardPush('x');
    Delay(500);
    ::testing::internal::CaptureStdout();
    Sound(500);
    ReplaySetUp({.vga = false});
    Sound(500); // a silent speaker: the same tone again is a change
    const std::string events = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(events, ::testing::MatchesRegex("[0-9]+ tone 500\n0 tone 500\n"));
    EXPECT_EQ(ClockNowMs(), 0);
    EXPECT_EQ(Random(1000), firstDraw);
    EXPECT_TRUE(VideoRefreshEnabled());
    EXPECT_FALSE(GraphActive());
    InitGraph(driver, mode, "");
    EXPECT_FALSE(GraphActive()); // and this machine has no VGA
    EXPECT_FALSE(KeyPressed());
    NoSound();
}

// The scripted user leaving is an exit of the host, not of the program: it still does the at-exit
// work, so a file half written is dropped and the earlier one stays.
TEST(Machine, AStoppedSessionAbandonsTheWriteInProgress) {
    TempDir dir;
    WriteText(dir.path / "a.ktp", "old");
    const fs::path saved = fs::current_path();
    fs::current_path(dir.path);
    EXPECT_EXIT(
        {
            ReplaySetUp({});
            if (ReplayLoadScript("wait 50\n")) std::exit(3);
            DosFile file;
            if (DosCreate("A.KTP", file) != 0) std::exit(4);
            const std::vector<std::uint8_t> bytes(100, 7);
            if (DosBlockWrite(file, bytes) != 0) std::exit(5);
            Delay(100);
            std::exit(6);
        },
        ::testing::ExitedWithCode(0), "");
    fs::current_path(saved);
    EXPECT_EQ(Listing(dir.path), std::vector<std::string>{"a.ktp"});
    EXPECT_EQ(ReadText(dir.path / "a.ktp"), "old");
}

} // namespace
