// Long sessions under replay: menu pass after menu pass, the process's heap, data and open descriptors
// are read at a tenth of the passes and at the last, and must not have grown. CI runs 1,000 passes;
// KTP_SOAK_PASSES=10000 (bench/soak.sh) the full session.
#include "child_process.h"
#include "process_sample.h"
#include "scenarios/rastrum_scenario.h"
#include "scenarios/tegelzet_scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A leak of one image file's buffer a pass, 518 bytes, over 900 passes is 455 kB; malloc's own slack
// (the top of its heap, trimmed only past 128 kB free) stays below this.
constexpr long GrowthAllowedKb = 256;

int Passes() {
    const char* passes = std::getenv("KTP_SOAK_PASSES");
    return passes != nullptr && std::atoi(passes) >= 10 ? std::atoi(passes) : 1000;
}

struct SoakCase {
    const char* name;
    const char* program;
    std::function<void(const fs::path&)> prepare;
    std::string start;              // to the first menu pass
    std::vector<std::string> cycle; // one menu pass each, repeated in turn
    // What the screen shows after the last pass, the proof that the passes did their work.
    std::function<void(const testing_support::Shot&)> expectAtTheEnd;
};

void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << c.name;
}

SoakCase TegelzetSession() {
    using namespace tegelzet_scenario;
    const std::string moveTo = "wait 200\nclick left 50\nwait 1000\n";
    return {"Tegelzet",
            "tegelzet",
            [](const fs::path& dir) {
                for (int i = 0; i < 176; ++i)
                    WriteKtp(dir / ("P" + std::to_string(i) + ".KTP"), Diagonals(i));
            },
            StartUp,
            {Choose(Move) + "move 150 150\n" + moveTo,         // the menu to (50, 50)
             Choose(Move, 50, 50) + "move 100 100\n" + moveTo, // and home again
             Choose(Info) + "click right 50\nwait 500\n",
             // A full page of 176 tiles, then the right button at its continue hint.
             Choose(View) + "wait 15000\nclick right 50\nwait 500\n"},
            [](const Shot& shot) {
                EXPECT_EQ(shot.At(602, 402), 8) << "the frame of the page's last tile";
                // Whichever file the directory gives last, its picture is one of the diagonals.
                const PixelGrid tile = GridAt(shot, 604, 404);
                EXPECT_TRUE(tile == Diagonals(tile[0][0])) << "the last tile's picture";
            }};
}

SoakCase RastrumSession() {
    using namespace rastrum_scenario;
    return {
        "Rastrum",
        "rastrum",
        [](const fs::path& dir) {
            WriteBytes(dir / "ICON.ICO", IconBytes(Pattern()));
            for (int i = 0; i < 40; ++i)
                WriteBytes(dir / ("I" + std::to_string(i) + ".ICO"), IconBytes(Pattern()));
        },
        ToMenu(),
        {LoadName("ICON"), Choose(Files) + "wait 3000\nmove 600 400\nclick left 50\nwait 500\n"},
        [](const Shot& shot) { EXPECT_TRUE(IconBoxOf(shot) == Pattern()) << "the icon of the last LOAD"; }};
}

// Whether the child holds a descriptor to the file.
bool HoldsOpen(pid_t child, const fs::path& file) {
    std::error_code error;
    const fs::path target = fs::weakly_canonical(file, error);
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", error))
        if (fs::read_symlink(entry.path(), error) == target) return true;
    return false;
}

// Waits, while the child runs, until it has written the shot and closed it; then reads the child
// until two readings in a row agree, so that the buffers of the shot are let go and the program
// idles in its menu at the reading.
bool AwaitShotAndSample(const fs::path& file, pid_t child, reliability::ProcessSample& sample) {
    while (!fs::exists(file) || HoldsOpen(child, file)) {
        if (!reliability::ChildRunning(child)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sample = reliability::SampleProcess(child);
    for (;;) {
        if (!reliability::ChildRunning(child)) return false;
        const reliability::ProcessSample next = reliability::SampleProcess(child);
        if (next.heapKb == sample.heapKb && next.dataKb == sample.dataKb &&
            next.descriptors == sample.descriptors)
            return true;
        sample = next;
    }
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, HeapAndDescriptorsStayFlatOverManyMenuPasses) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine; measured in the plain build";
#endif
    const SoakCase& c = GetParam();
    const int passes = Passes(), early = passes / 10;
    testing_support::TempDir root;
    const fs::path dir = root / "work";
    fs::create_directories(dir);
    c.prepare(dir);

    // At each mark the program idles in its menu for ten emulated hours while it is read. A shot takes
    // a frame buffer large enough to move malloc's own thresholds the first time: one shot at the
    // start settles them, so that both marks follow alike.
    std::string script = c.start + "shot " + (root / "start.png").string() + "\n";
    for (int pass = 1; pass <= passes; ++pass) {
        script += c.cycle[static_cast<std::size_t>(pass - 1) % c.cycle.size()];
        if (pass == early || pass == passes)
            script +=
                "shot " + (root / ("pass" + std::to_string(pass) + ".png")).string() + "\nwait 36000000\n";
    }
    testing_support::WriteText(root / "soak.replay", script);

    const pid_t child =
        reliability::StartChild({REPLAY_PATH, c.program, (root / "soak.replay").string()}, dir);
    reliability::ProcessSample first, last;
    ASSERT_TRUE(AwaitShotAndSample(root / ("pass" + std::to_string(early) + ".png"), child, first));
    ASSERT_TRUE(AwaitShotAndSample(root / ("pass" + std::to_string(passes) + ".png"), child, last));
    EXPECT_EQ(reliability::WaitChild(child).exitCode, 0);

    std::printf("%s: pass %d heap %ld kB, data %ld kB, resident %ld kB, %d descriptors; pass %d heap %ld kB, "
                "data %ld kB, resident %ld kB, %d descriptors\n",
                c.name, early, first.heapKb, first.dataKb, first.rssKb, first.descriptors, passes,
                last.heapKb, last.dataKb, last.rssKb, last.descriptors);
    EXPECT_LE(last.heapKb, first.heapKb + GrowthAllowedKb);
    EXPECT_LE(last.dataKb, first.dataKb + GrowthAllowedKb);
    EXPECT_EQ(last.descriptors, first.descriptors);
    // The session did what it was asked: the last mark shows the menu back at its home.
    const testing_support::Shot shot =
        testing_support::LoadShot(root / ("pass" + std::to_string(passes) + ".png"));
    EXPECT_EQ(shot.At(106, 108), 1) << "the menu's title bar at its home position";
    c.expectAtTheEnd(shot);
}

INSTANTIATE_TEST_SUITE_P(Sessions, Soak, ::testing::Values(TegelzetSession(), RastrumSession()),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
