// TEGELZET's CHDIR: the dialog box, accepted and refused paths, the empty text, drive letters.
#include "tegelzet_scenario.h"
#include "test_system.h"

#include <cctype>

using namespace tegelzet_scenario;

namespace {

// The host path in the form DOS shows it: drive C: is the root.
std::string DosPath(const fs::path& path) {
    return testing_support::DosFormOf(fs::weakly_canonical(path));
}

// A start directory holding picture A and a directory B beside it holding picture B.
struct Dirs {
    TempDir root;
    fs::path start = root / "A";
    fs::path other = root / "B";
    Dirs() {
        fs::create_directories(start);
        fs::create_directories(other);
        WriteKtp(start / "PICA.KTP", Diagonals(1));
        WriteKtp(other / "PICB.KTP", Diagonals(2));
    }
};

const std::string ViewAndShoot = Choose(View) + "wait 3000\nshot view.png\n";

} // namespace

TEST(TegelzetChdir, AcceptedFullPathIsWhereViewReadsAndSaveWrites) {
    Dirs d;
    const std::string path = DosPath(d.other);
    ASSERT_LE(path.size(), 28u) << path;
    auto result = RunTegelzet(std::string(StartUp) + "shot before.png\n" + Choose(Chdir) +
                                  "shot box.png\nscreen box_screen.png\ntype " + path +
                                  "\nwait 12000\nshot typed.png\nkey enter\nwait 1000\nshot closed.png\n" +
                                  ViewAndShoot + "click right 50\nwait 500\n" + Choose(Save) +
                                  "move 20 20\nclick left 50\nwait 300\ntype out\nkey enter\nwait 8000\n",
                              d.start);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Tones(result.out).empty()) << result.out;

    Shot box = LoadShot(d.start / "box.png");
    EXPECT_EQ(box.At(185, 310), 1);
    EXPECT_EQ(box.At(300, 295), 9);
    EXPECT_EQ(box.At(455, 330), 9);
    EXPECT_EQ(box.At(180, 330), 0);
    EXPECT_EQ(box.At(300, 365), 0);
    EXPECT_EQ(box.At(300, 315), 9);
    EXPECT_EQ(box.At(445, 330), 9);
    EXPECT_EQ(box.At(190, 330), 0);
    EXPECT_EQ(box.At(300, 345), 0);
    EXPECT_EQ(box.At(200, 322), 0);
    EXPECT_GT(CountColour(box, 6, 207, 300, 440, 310), 30);            // "GEEF VOLEDIGE PADNAAM WAARIN"
    EXPECT_GT(CountColour(box, 6, 219, 350, 420, 360), 30);            // "DE PASCAL ICONS.KTP STAAN"
    EXPECT_TRUE(SameImage(box, LoadShot(d.start / "box_screen.png"))); // no cursor
    Shot typed = LoadShot(d.start / "typed.png");
    EXPECT_GT(CountColour(typed, 10, 205, 327, 205 + 8 * static_cast<int>(path.size()), 334), 50);
    // The box puts back what it covered.
    Shot closed = LoadShot(d.start / "closed.png");
    EXPECT_TRUE(SameRegion(closed, LoadShot(d.start / "before.png"), 180, 295, 455, 365));

    Shot view = LoadShot(d.start / "view.png");
    EXPECT_TRUE(GridAt(view, 4, 4) == Diagonals(2));
    EXPECT_TRUE(fs::exists(d.other / "OUT.ico"));
    EXPECT_FALSE(fs::exists(d.start / "OUT.ico"));
    EXPECT_EQ(testing_support::ReadBytes(d.other / "OUT.ico"), IconBytes(Diagonals(2)));
}

// A refused path sounds 500 Hz for 500 ms and gives a fresh field; Enter on it closes the dialog with
// the prefix empty, so VIEW reads the current directory.
TEST(TegelzetChdir, RefusedPathThenEmptyText) {
    for (const char* refused : {"C:\\NO\\SUCH\\DIRECTORY", "D:\\", "Q:"}) {
        Dirs d;
        auto result = RunTegelzet(std::string(StartUp) + Choose(Chdir) + "type " + refused +
                                      "\nkey enter\nwait 8000\n" + "shot fresh.png\nkey enter\nwait 1000\n" +
                                      ViewAndShoot,
                                  d.start);
        ASSERT_EQ(result.exitCode, 0) << refused << result.err;
        auto events = Events(result.out);
        ASSERT_GE(events.size(), 2u) << refused << result.out;
        EXPECT_EQ(events[0].what, "tone");
        EXPECT_EQ(events[0].value, 500);
        EXPECT_EQ(events[1].what, "silence");
        EXPECT_EQ(events[1].time - events[0].time, 500);
        Shot fresh = LoadShot(d.start / "fresh.png");
        EXPECT_EQ(fresh.At(185, 310), 1) << refused; // the box stays
        EXPECT_EQ(CountColour(fresh, 10, 195, 320, 440, 340), 0) << refused;
        EXPECT_TRUE(GridAt(LoadShot(d.start / "view.png"), 4, 4) == Diagonals(1)) << refused;
        EXPECT_EQ(events.size(), 2u) << refused << result.out; // and VIEW found its picture
    }
}

TEST(TegelzetChdir, EmptyTextKeepsTheDirectory) {
    Dirs d;
    auto result = RunTegelzet(std::string(StartUp) + "shot before.png\n" + Choose(Chdir) +
                                  "key enter\nwait 1000\nshot closed.png\n" + ViewAndShoot,
                              d.start);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Tones(result.out).empty()) << result.out;
    EXPECT_TRUE(
        SameRegion(LoadShot(d.start / "closed.png"), LoadShot(d.start / "before.png"), 180, 295, 455, 365));
    EXPECT_TRUE(GridAt(LoadShot(d.start / "view.png"), 4, 4) == Diagonals(1));
}

// A path without a drive letter and one with it; and an empty text after an accepted path, which
// empties the prefix and keeps the directory chosen last.
TEST(TegelzetChdir, PathsWithAndWithoutDriveLetter) {
    Dirs d;
    const std::string withDrive = DosPath(d.other);
    const std::string withoutDrive = withDrive.substr(2);
    for (const std::string& path : {withDrive, withoutDrive}) {
        auto result =
            RunTegelzet(std::string(StartUp) + Choose(Chdir) + "type " + path + "\nkey enter\nwait 12000\n" +
                            Choose(Chdir) + "key enter\nwait 1000\n" + ViewAndShoot,
                        d.start);
        ASSERT_EQ(result.exitCode, 0) << path << result.err;
        EXPECT_TRUE(Tones(result.out).empty()) << path << result.out;
        EXPECT_TRUE(GridAt(LoadShot(d.start / "view.png"), 4, 4) == Diagonals(2)) << path;
    }
}

// A relative path is accepted and becomes the prefix as typed; the next scan then looks for it once
// more below the new current directory and finds nothing there.
TEST(TegelzetChdir, RelativePathIsLookedForAgainBelowItself) {
    Dirs d;
    fs::create_directories(d.start / "SUB");
    WriteKtp(d.start / "SUB" / "PICS.KTP", Diagonals(3));
    auto result = RunTegelzet(
        std::string(StartUp) + Choose(Chdir) + "type sub\nkey enter\nwait 3000\n" + ViewAndShoot, d.start);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto tones = Tones(result.out);
    ASSERT_EQ(tones.size(), 2u) << result.out;
    EXPECT_EQ(tones[0].value, 600);
    EXPECT_EQ(tones[1].value, 500);
}

// The longest path the field takes, 28 characters, still gets its "\" in the prefix; a 29th character
// is neither drawn nor stored. The path is relative, so the scan looks for it once more below the new
// current directory, where SAVE writes.
TEST(TegelzetChdir, TwentyEightCharacterPathTakesItsBackslash) {
    Dirs d;
    const std::string path = "aaaaaaaa\\bbbbbbbb\\cccccccc\\d";
    ASSERT_EQ(path.size(), 28u);
    const fs::path reached = d.start / "AAAAAAAA" / "BBBBBBBB" / "CCCCCCCC" / "D";
    const fs::path scanned = reached / "AAAAAAAA" / "BBBBBBBB" / "CCCCCCCC" / "D";
    fs::create_directories(scanned);
    WriteKtp(scanned / "DEEP.KTP", Diagonals(5));
    auto result = RunTegelzet(std::string(StartUp) + Choose(Chdir) + "type " + path +
                                  "x\nwait 10000\nshot typed.png\nkey enter\nwait 1000\n" + ViewAndShoot +
                                  "click right 50\nwait 500\n" + Choose(Save) +
                                  "move 20 20\nclick left 50\nwait 300\ntype out\nkey enter\nwait 8000\n",
                              d.start);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Tones(result.out).empty()) << result.out;
    Shot typed = LoadShot(d.start / "typed.png");
    EXPECT_GT(CountColour(typed, 10, 421, 327, 428, 334), 0); // the 28th character
    EXPECT_EQ(CountColour(typed, 10, 429, 320, 440, 340), 0); // no 29th
    EXPECT_TRUE(GridAt(LoadShot(d.start / "view.png"), 4, 4) == Diagonals(5));
    EXPECT_EQ(testing_support::ReadBytes(reached / "OUT.ico"), IconBytes(Diagonals(5)));
}
