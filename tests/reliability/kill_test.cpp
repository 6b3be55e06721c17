// SIGKILL at many moments of a write: TEGELZET's icon export, RASTRUM's SAVE and a ktpico batch. Each
// kill leaves every earlier file as it was or, for a file being replaced, wholly new; no partial file
// under a real name; and the temporary a kill may leave is hidden and gone after the next write there.
#include "child_process.h"
#include "kill_moments.h"
#include "scenarios/rastrum_scenario.h"
#include "scenarios/tegelzet_scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Files = std::map<std::string, Bytes>;

constexpr int Moments = 30;

// A writer of one file is killed at moments spread over its system calls, from the creation of its
// temporary to a fifth past its rename; a batch at moments spread over its many files.
enum class Spread { InStops, InFiles };

struct WriterCase {
    const char* name;
    Spread spread;
    Files earlier;                 // in the directory before every run
    Files written;                 // what a whole run leaves under these names
    std::vector<std::string> argv; // run in the directory; "SCRIPT" is the replay script
    std::string script;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

PixelGrid Shifted(int shift) {
    PixelGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) grid[y][x] = static_cast<std::uint8_t>((x + 2 * y + shift) % 16);
    return grid;
}

Bytes Icon(const PixelGrid& grid) {
    const auto icon = EncodeIcon(grid);
    return {icon.begin(), icon.end()};
}

WriterCase TegelzetExport() {
    using namespace tegelzet_scenario;
    return {"TegelzetExport",
            Spread::InStops,
            {{"PIC.KTP", PackImageFile(Shifted(0))}, {"KILL.ICO", Icon(Shifted(5))}},
            {{"KILL.ICO", Icon(Shifted(0))}},
            {REPLAY_PATH, "tegelzet", "SCRIPT"},
            std::string(StartUp) + Choose(View) + "wait 3000\nclick right 50\nwait 500\n" + Choose(Save) +
                "wait 300\nmove 20 20\nclick left 50\nwait 300\ntype kill\nkey enter\nwait 7000\n"};
}

WriterCase RastrumSave() {
    using namespace rastrum_scenario;
    return {"RastrumSave",
            Spread::InStops,
            {{"ICON.ICO", Icon(Shifted(3))}, {"ICON.KTP", PackImageFile(Shifted(9))}},
            {{"ICON.KTP", PackImageFile(Shifted(3))}},
            {REPLAY_PATH, "rastrum", "SCRIPT"},
            ToMenu() + LoadName("ICON") + Choose(Save)};
}

// Half the outputs replace earlier files, half are new names.
WriterCase KtpicoBatch() {
    WriterCase c{"KtpicoBatch", Spread::InFiles, {}, {}, {KTPICO_PATH, "to-ico"}, {}};
    for (int i = 0; i < 400; ++i) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "P%03d", i);
        c.earlier[std::string(stem) + ".KTP"] = PackImageFile(Shifted(i));
        if (i % 2 == 0) c.earlier[std::string(stem) + ".ICO"] = Icon(Shifted(i + 7));
        c.written[std::string(stem) + ".ICO"] = Icon(Shifted(i));
        c.argv.push_back(std::string(stem) + ".KTP");
    }
    return c;
}

void Prepare(const fs::path& dir, const Files& files) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : files) testing_support::WriteBytes(dir / name, bytes);
}

// Every file under a real name is an earlier one as it was, or a written one whole.
void ExpectOnlyWholeFiles(const fs::path& dir, const WriterCase& c) {
    std::size_t earlierSeen = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') continue;
        const Bytes bytes = testing_support::ReadBytes(entry.path());
        const auto before = c.earlier.find(name);
        const auto after = c.written.find(name);
        earlierSeen += before != c.earlier.end();
        const bool whole = (before != c.earlier.end() && bytes == before->second) ||
                           (after != c.written.end() && bytes == after->second);
        EXPECT_TRUE(whole) << name << ", " << bytes.size()
                           << " bytes, is neither the earlier file nor the new one";
    }
    EXPECT_EQ(earlierSeen, c.earlier.size()) << "an earlier file went missing";
}

class KillDuringAWrite : public ::testing::TestWithParam<WriterCase> {};

TEST_P(KillDuringAWrite, LeavesEveryFileWholeAndNoVisibleTemporary) {
    const WriterCase& c = GetParam();
    testing_support::TempDir root;
    const fs::path dir = root / "work";
    std::vector<std::string> argv = c.argv;
    if (!c.script.empty()) {
        testing_support::WriteText(root / "kill.replay", c.script);
        for (std::string& a : argv)
            if (a == "SCRIPT") a = (root / "kill.replay").string();
    }

    // Three whole runs, each written out right; the last one's moments are where the kills go.
    reliability::Writing writing;
    for (int run = 0; run < 3; ++run) {
        Prepare(dir, c.earlier);
        writing = reliability::MeasureWriting(argv, dir, c.spread == Spread::InStops);
        for (const auto& [name, bytes] : c.written)
            ASSERT_EQ(testing_support::ReadBytes(dir / name), bytes) << name;
    }
    ASSERT_GT(writing.changes, 0);

    int killed = 0, leftovers = 0;
    for (int i = 0; i < Moments; ++i) {
        Prepare(dir, c.earlier);
        if (c.spread == Spread::InStops)
            killed += reliability::RunAndKillAtStop(argv, dir,
                                                    writing.firstChange +
                                                        (writing.lastChange - writing.firstChange) * 6 * i /
                                                            (5 * (Moments - 1)));
        else
            killed += reliability::RunAndKill(argv, dir, 1 + (writing.changes - 1) * i / Moments);
        SCOPED_TRACE("kill " + std::to_string(i));
        ExpectOnlyWholeFiles(dir, c);
        if (reliability::HiddenFiles(dir).empty()) continue;
        ++leftovers;
        // The next write in that directory takes the leftover away.
        ASSERT_EQ(reliability::RunMeasured(argv, dir).exitCode, 0);
        EXPECT_EQ(reliability::HiddenFiles(dir), std::vector<std::string>{});
        for (const auto& [name, bytes] : c.written) EXPECT_EQ(testing_support::ReadBytes(dir / name), bytes);
    }
    std::printf("%s: %d moments, %d killed while running, %d left a hidden temporary\n", c.name, Moments,
                killed, leftovers);
    EXPECT_GT(killed, Moments / 2) << "the moments missed the writing";
}

INSTANTIATE_TEST_SUITE_P(Writers, KillDuringAWrite,
                         ::testing::Values(TegelzetExport(), RastrumSave(), KtpicoBatch()),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
