// TEGELZET's SAVE: picking a tile, the name box, the icon file and its progress bar, and the names the
// file system refuses.
#include "tegelzet_scenario.h"

#include <algorithm>
#include <iomanip>
#include <span>

using namespace tegelzet_scenario;

namespace {

// VIEW, then back to the menu with the tiles on the screen, then SAVE.
const std::string ViewThenSave =
    std::string(StartUp) + Choose(View) + "wait 3000\nclick right 50\nwait 500\n" + Choose(Save);

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() != ".png" && entry.path().extension() != ".replay")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Tile 0's picture lies at (4, 4) to (35, 35); the gallery's dark grey frame is the ring 2 pixels out.
constexpr Probe TileMarked[] = {
    {2, 20, 15, "the picked tile's frame ring is painted white"},
    {1, 20, 7, "a light grey ring 3 pixels out"},
    {0, 20, 8, "a dark grey ring 4 pixels out"},
    {37, 20, 15, "the white ring on the right side too"},
};
constexpr Probe TileUnmarked[] = {
    {2, 20, 8, "the frame ring dark grey again, as the gallery drew it"},
    {1, 20, 0, "the light grey ring is gone"},
    {0, 20, 0, "the outer ring is gone"},
};
constexpr Probe NameBoxUp[] = {
    {243, 363, 4, "the name box's red border"},
    {300, 380, 0, "the name box's black field"},
};
constexpr Probe NameBoxBevel[] = {
    {393, 380, 12, "the field's bevel is light red on the right"},
    {245, 380, 0, "and black on the left"},
};
constexpr Probe ProgressFrame[] = {
    {0, 455, 7, "the progress bar's light grey frame: left side"},
    {515, 455, 7, "right side, past the 512 lines of the pixel bytes"},
    {300, 450, 7, "top"},
    {300, 460, 7, "bottom"},
};
constexpr Probe MenuBack[] = {
    {120, 108, 1, "the menu window is up (its blue face above the buttons)"},
};
// Tile 17's picture lies at (44, 44) to (75, 75).
constexpr Probe Tile17Unmarked[] = {
    {42, 60, 8, "tile 17's frame ring still dark grey: not picked"},
};
// Tile 151 (row 9, column 7) lies at (284, 364) to (315, 395), under the name box.
constexpr Probe TileUnderBoxFramed[] = {
    {282, 362, 8, "the frame of the tile the box covered is back"},
};

bool RefusalToneSounded(const std::string& out) {
    auto events = Events(out);
    for (std::size_t i = 0; i + 1 < events.size(); ++i)
        if (events[i].what == "tone" && events[i].value == 500 && events[i + 1].what == "silence" &&
            events[i + 1].time - events[i].time == 500)
            return true;
    return false;
}

} // namespace

TEST(TegelzetExport, SaveATileAsAnIconFile) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    const std::string script = ViewThenSave +
                               "wait 300\nscreen pick.png\nshot pick_memory.png\n"
                               "move 20 20\nclick left 50\nwait 300\nshot name.png\n"
                               "screen name_screen.png\ntype abcd\nwait 2000\nshot typed.png\nkey enter\n"
                               "wait 2700\nshot progress1.png\nwait 1000\nshot progress2.png\n"
                               "wait 5000\nshot done.png\nscreen done_screen.png\n";
    auto result = RunTegelzet(script, dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;

    // Picking: the hint in light blue, the hand cursor at (320, 100).
    Shot pickMemory = LoadShot(dir / "pick_memory.png");
    EXPECT_GT(CountColour(pickMemory, 9, 0, 461, 639, 479), 30);
    EXPECT_TRUE(ShowsHand(LoadShot(dir / "pick.png"), pickMemory, 320, 100));

    // The mark over the frame, the name box and its hint.
    Shot name = LoadShot(dir / "name.png");
    ExpectShows(name, TileMarked);
    ExpectShows(name, NameBoxUp);
    ExpectShows(name, NameBoxBevel);
    EXPECT_GT(CountColour(name, 10, 0, 461, 639, 479), 30);
    // The cursor stays hidden from the hit on.
    EXPECT_TRUE(SameImage(name, LoadShot(dir / "name_screen.png")));
    // Typed in capitals, light green, from x = 257.
    Shot typed = LoadShot(dir / "typed.png");
    EXPECT_GT(CountColour(typed, 10, 257, 375, 288, 383), 20);
    EXPECT_EQ(CountColour(typed, 10, 289, 375, 385, 383), 0);

    // The progress bar: a light grey frame, one blue line per pixel byte from x = 2; the status line is
    // empty meanwhile and the name box is gone.
    Shot p1 = LoadShot(dir / "progress1.png"), p2 = LoadShot(dir / "progress2.png");
    ExpectShows(p1, ProgressFrame);
    EXPECT_EQ(CountColour(p1, 0, 0, 461, 639, 479), 640 * 19);
    EXPECT_FALSE(Shows(p1, NameBoxUp));
    auto blueRun = [](const Shot& s) {
        int x = 2;
        while (x <= 513 && s.At(x, 452) == 1 && s.At(x, 458) == 1) ++x;
        return x - 2;
    };
    const int n1 = blueRun(p1), n2 = blueRun(p2);
    EXPECT_GT(n1, 0);
    EXPECT_LT(n1, 512);
    EXPECT_EQ(CountColour(p1, 1, 2, 452, 513, 458), 7 * n1); // nothing blue beyond the run
    EXPECT_EQ(CountColour(p1, 1, 0, 451, 515, 451), 0);
    EXPECT_NEAR(n2 - n1, 100, 5); // one line per 10 ms

    // Done: the file, the bar erased, the tile unmarked, the hand cursor in the menu.
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"ABCD.ico", "PIC.KTP"}));
    EXPECT_EQ(testing_support::ReadBytes(dir / "ABCD.ico"), IconBytes(Diagonals()));
    Shot done = LoadShot(dir / "done.png");
    EXPECT_EQ(CountColour(done, 0, 0, 450, 515, 460), 516 * 11);
    ExpectShows(done, TileUnmarked);
    EXPECT_TRUE(GridAt(done, 4, 4) == Diagonals());
    ExpectShows(done, MenuBack);
    EXPECT_TRUE(ShowsHand(LoadShot(dir / "done_screen.png"), done, 165, 165));
}

// Row 9, columns 6 to 9 lie under the name box, which is gone before the pixels are read.
TEST(TegelzetExport, TileUnderTheNameBox) {
    TempDir dir;
    for (int i = 0; i < 154; ++i) {
        std::ostringstream file;
        file << "T" << std::setw(3) << std::setfill('0') << i << ".KTP";
        WriteKtp(dir / file.str(), Diagonals(7));
    }
    auto result = RunTegelzet(std::string(StartUp) + Choose(View) + "wait 15000\nclick right 50\nwait 500\n" +
                                  Choose(Save) +
                                  "move 300 380\nclick left 50\nwait 300\nshot name.png\n"
                                  "type box\nkey enter\nwait 8000\nshot done.png\n",
                              dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ExpectShows(LoadShot(dir / "name.png"), NameBoxUp);
    ASSERT_TRUE(fs::exists(dir / "BOX.ico"));
    EXPECT_EQ(testing_support::ReadBytes(dir / "BOX.ico"), IconBytes(Diagonals(7)));
    Shot done = LoadShot(dir / "done.png");
    EXPECT_TRUE(GridAt(done, 284, 364) == Diagonals(7)); // the box put the tile back
    ExpectShows(done, TileUnderBoxFramed);
}

// Clicks that are no hit leave SAVE polling: a tile's outermost pixel rows and columns (tile 17, at
// (44, 44) to (75, 75), since the cursor cannot reach the screen's outer 5 pixels), and positions where
// no tile was drawn. The right button then ends the command without a file.
TEST(TegelzetExport, ClicksThatPickNothing) {
    TempDir dir;
    for (int i = 0; i < 18; ++i) WriteKtp(dir / ("P" + std::to_string(i) + ".KTP"), Diagonals());
    std::string script = ViewThenSave;
    const Point misses[] = {{44, 60}, {75, 60}, {60, 44}, {60, 75}, {140, 60}, {60, 100}, {40, 60}};
    for (std::size_t i = 0; i < std::size(misses); ++i)
        script += "move " + std::to_string(misses[i].x) + " " + std::to_string(misses[i].y) +
                  "\nclick left 50\nwait 300\nshot miss" + std::to_string(i) + ".png\n";
    script += "click right 50\nwait 1000\nshot menu.png\n";
    auto result = RunTegelzet(script, dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (std::size_t i = 0; i < std::size(misses); ++i) {
        Shot s = LoadShot(dir / ("miss" + std::to_string(i) + ".png"));
        EXPECT_FALSE(Shows(s, NameBoxUp)) << misses[i].x << "," << misses[i].y;
        ExpectShows(s, Tile17Unmarked, ", miss " + std::to_string(i));
        EXPECT_GT(CountColour(s, 9, 0, 461, 639, 479), 30) << i;
    }
    EXPECT_EQ(FilesIn(dir.path).size(), 18u);
    Shot menu = LoadShot(dir / "menu.png");
    ExpectShows(menu, MenuBack);
    // The menu's shorter hint leaves nothing of the longer one.
    EXPECT_EQ(CountColour(menu, 9, 0, 461, 639, 479), 0);
    EXPECT_GT(CountColour(menu, 13, 0, 461, 639, 479), 30);
}

TEST(TegelzetExport, EmptyNameWritesNothing) {
    for (const char* keys : {"key enter\n", "type ab\nkey backspace\nkey enter\n"}) {
        TempDir dir;
        WriteKtp(dir / "PIC.KTP", Diagonals());
        auto result = RunTegelzet(ViewThenSave + "move 20 20\nclick left 50\nwait 300\n" + keys +
                                      "wait 2000\nshot s.png\n",
                                  dir.path);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"PIC.KTP"}) << keys;
        Shot s = LoadShot(dir / "s.png");
        ExpectShows(s, TileUnmarked, std::string(", ") + keys);
        EXPECT_FALSE(Shows(s, NameBoxUp)) << keys;
        EXPECT_EQ(CountColour(s, 7, 0, 450, 515, 460), 0) << keys; // no progress bar
        ExpectShows(s, MenuBack, std::string(", ") + keys);
    }
}

// Keys typed while no field is open (here at the menu) wait in the keyboard's buffer, as under DOS, and
// the next name field takes them first, as if typed there.
TEST(TegelzetExport, KeysTypedAtTheMenuGoToTheNextNameField) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    auto result = RunTegelzet(std::string(StartUp) + "type ab\n" + Choose(View) +
                                  "wait 3000\nclick right 50\nwait 500\n" + Choose(Save) +
                                  "move 20 20\nclick left 50\nwait 300\ntype cd\nkey enter\nwait 8000\n",
                              dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"ABCD.ico", "PIC.KTP"}));
}

// Saving again under the same name replaces the file.
TEST(TegelzetExport, SavingTwiceUnderOneName) {
    TempDir dir;
    WriteKtp(dir / "ONE.KTP", Diagonals(1));
    WriteKtp(dir / "TWO.KTP", Diagonals(2));
    auto saveAs = [](Point tile, const char* name) {
        return Choose(Save) + "move " + std::to_string(tile.x) + " " + std::to_string(tile.y) +
               "\nclick left 50\nwait 300\ntype " + name + "\nkey enter\nwait 8000\n";
    };
    auto result = RunTegelzet(std::string(StartUp) + Choose(View) +
                                  "wait 3000\nshot tiles.png\nclick right 50\nwait 500\n" +
                                  saveAs({20, 20}, "same") + saveAs({60, 20}, "Same"),
                              dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot tiles = LoadShot(dir / "tiles.png");
    const PixelGrid second = GridAt(tiles, 44, 4);
    ASSERT_TRUE(second == Diagonals(1) || second == Diagonals(2));
    EXPECT_NE(GridAt(tiles, 4, 4), second);
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"ONE.KTP", "SAME.ico", "TWO.KTP"}));
    EXPECT_EQ(testing_support::ReadBytes(dir / "SAME.ico"), IconBytes(second));
}

// A file on the disk whose name differs only in case is the same file to DOS: it is replaced, and no
// second file appears beside it.
TEST(TegelzetExport, SavingOverAFileNamedInLowerCase) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals(3));
    testing_support::WriteBytes(dir / "same.ico", {'o', 'l', 'd'});
    auto result = RunTegelzet(ViewThenSave + "move 20 20\nclick left 50\nwait 300\ntype same\nkey enter\n" +
                                  "wait 8000\n",
                              dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> files = FilesIn(dir.path);
    ASSERT_EQ(files.size(), 2u) << files.back();
    const std::string icon = files[0] == "PIC.KTP" ? files[1] : files[0];
    EXPECT_TRUE(icon == "same.ico" || icon == "SAME.ico") << icon;
    EXPECT_EQ(testing_support::ReadBytes(dir / icon), IconBytes(Diagonals(3)));
}

// SAVE does nothing, not even its hint or the hand cursor, until a VIEW has found a picture.
TEST(TegelzetExport, SaveBeforeAnyPictureDoesNothing) {
    for (bool emptyView : {false, true}) {
        TempDir dir;
        std::string script = std::string(StartUp);
        if (emptyView) script += Choose(View) + "wait 1500\nclick right 50\nwait 500\n";
        script += Choose(Save) + "shot s.png\nscreen screen.png\n";
        auto result = RunTegelzet(script, dir.path);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Shot s = LoadShot(dir / "s.png");
        ExpectShows(s, MenuBack, emptyView ? ", after an empty VIEW" : ", before any VIEW"); // at once
        EXPECT_EQ(CountColour(s, 9, 0, 461, 639, 479), 0) << emptyView;
        EXPECT_GT(CountColour(s, 13, 0, 461, 639, 479), 30) << emptyView;
        EXPECT_FALSE(ShowsHand(LoadShot(dir / "screen.png"), s, 165, 165)) << emptyView;
    }
}

// A name the file system refuses, or a file that cannot be created, is answered with the refusal
// tone; no file is written, the tile is unmarked and the program goes on. Files are always written
// into the current directory, so a name holding a path or a drive never reaches another directory.
TEST(TegelzetExport, RefusedNamesSoundTheToneAndWriteNothing) {
    struct Case {
        const char* what;
        const char* keys;
    };
    const Case cases[] = {
        {"star", "type a*b\n"},
        {"question mark", "type a?b\n"},
        {"colon", "type c:x\n"},
        {"backslash", "type ..\\x\n"},
        {"slash", "type ../x\n"},
        {"less than", "type a<b\n"},
        {"greater than", "type a>b\n"},
        {"bar", "type a|b\n"},
        {"quote", "type a\"b\n"},
        {"second dot", "type a.b\n"},
        {"no name before the dot", "type .\n"},
        {"escape", "type a\nkey escape\n"},
        {"extended key", "key f1\n"},
        {"ctrl-c, which does not end the program", "type a\nkey ctrl-c\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path start = dir / "WORK";
        fs::create_directories(start);
        WriteKtp(start / "PIC.KTP", Diagonals());
        auto result = RunTegelzet(ViewThenSave + "move 20 20\nclick left 50\nwait 300\n" + c.keys +
                                      "key enter\nwait 3000\nshot s.png\n" + Choose(View) + "wait 1000\n",
                                  start);
        ASSERT_EQ(result.exitCode, 0) << c.what << result.err;
        EXPECT_TRUE(result.err.empty()) << c.what << result.err;
        EXPECT_TRUE(RefusalToneSounded(result.out)) << c.what << result.out;
        EXPECT_EQ(FilesIn(start), std::vector<std::string>{"PIC.KTP"}) << c.what;
        EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"WORK"}) << c.what;
        Shot s = LoadShot(start / "s.png");
        ExpectShows(s, TileUnmarked, std::string(", ") + c.what);
        EXPECT_EQ(CountColour(s, 7, 0, 450, 515, 460), 0) << c.what;
        ExpectShows(s, MenuBack, std::string(", ") + c.what);
    }
}

// Ctrl-Break is switched off: in the name field it is no key at all, and the program goes on.
TEST(TegelzetExport, CtrlBreakInTheNameFieldIsNoKey) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    auto result =
        RunTegelzet(ViewThenSave + "move 20 20\nclick left 50\nwait 300\ntype ab\nkey ctrl-break\n" +
                        "type cd\nkey enter\nwait 8000\n",
                    dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Tones(result.out).empty()) << result.out;
    EXPECT_EQ(testing_support::ReadBytes(dir / "ABCD.ico"), IconBytes(Diagonals()));
}

TEST(TegelzetExport, ADirectoryOfThatNameIsRefused) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    fs::create_directory(dir / "ABCD.ICO");
    auto result =
        RunTegelzet(ViewThenSave + "move 20 20\nclick left 50\nwait 300\ntype abcd\nkey enter\nwait 3000\n" +
                        "shot s.png\n",
                    dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(RefusalToneSounded(result.out)) << result.out;
    EXPECT_TRUE(fs::is_directory(dir / "ABCD.ICO"));
    EXPECT_TRUE(fs::is_empty(dir / "ABCD.ICO"));
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"ABCD.ICO", "PIC.KTP"}));
    ExpectShows(LoadShot(dir / "s.png"), MenuBack);
}

// SAVE trusts the screen, not the gallery: on the info page a tile position whose two frame corners
// happen to be dark grey (the title box) passes, and the 32 x 32 pixels found there are exported.
TEST(TegelzetExport, AnyPositionWithDarkGreyCornersIsATile) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    const std::string toInfo =
        std::string(StartUp) + Choose(View) + "wait 2000\nclick right 50\nwait 500\n" + Choose(Info);
    auto first = RunTegelzet(toInfo + "shot info.png\n", dir.path);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    Shot info = LoadShot(dir / "info.png");
    int column = -1;
    for (int c = 3; c < 13 && column < 0; ++c)
        if (info.At(2 + 40 * c, 42) == 8 && info.At(37 + 40 * c, 77) == 8) column = c;
    ASSERT_GE(column, 0) << "no tile position of row 1 has dark grey corners on the info page";
    const int x1 = 4 + 40 * column;
    const PixelGrid expected = GridAt(info, x1, 44);

    auto second =
        RunTegelzet(toInfo + "click right 50\nwait 500\n" + Choose(Save) + "move " + std::to_string(x1 + 15) +
                        " 60\nclick left 50\nwait 300\ntype page\n" + "key enter\nwait 8000\n",
                    dir.path);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_TRUE(fs::exists(dir / "PAGE.ico"));
    EXPECT_EQ(testing_support::ReadBytes(dir / "PAGE.ico"), IconBytes(expected));
}

// A disk that is full in the middle of the write ends the program with the run-time error report; the
// file is written whole or not at all, so the earlier file of that name survives and nothing partial
// is left behind.
TEST(TegelzetExport, FullDiskEndsWithTheRunTimeErrorAndKeepsTheEarlierFile) {
    TempDir dir;
    SmallDisk disk(dir / "DISK");
    if (!disk.mounted) GTEST_SKIP() << "a small file system cannot be mounted here";
    WriteKtp(disk.path / "PIC.KTP", Diagonals());
    const std::vector<std::uint8_t> earlier{'o', 'l', 'd'};
    testing_support::WriteBytes(disk.path / "ABCD.ico", earlier);
    FillUp(disk.path / "FILL");
    const fs::path script = dir / "full.replay";
    testing_support::WriteText(
        script, ViewThenSave + "move 20 20\nclick left 50\nwait 300\ntype abcd\nkey enter\n" + "wait 8000\n");
    auto result = testing_support::RunProcess({REPLAY_PATH, "tegelzet", script.string()}, disk.path);
    EXPECT_EQ(result.exitCode, 101) << result.out << result.err;
    EXPECT_EQ(result.err.rfind("Runtime error 101\n", 0), 0u) << result.err;
    EXPECT_EQ(FilesIn(disk.path), (std::vector<std::string>{"ABCD.ico", "FILL", "PIC.KTP"}));
    EXPECT_EQ(testing_support::ReadBytes(disk.path / "ABCD.ico"), earlier);
}

// The name field takes 8 characters: a ninth typed is not part of the name.
TEST(TegelzetExport, TheNameFieldTakesEightCharacters) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    auto result =
        RunTegelzet(ViewThenSave + "move 20 20\nclick left 50\nwait 300\ntype abcdefghi\nwait 3300\n" +
                        "key enter\nwait 8000\n",
                    dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"ABCDEFGH.ico", "PIC.KTP"}));
}

// While a tile is picked the cursor is held in 5..630 across; after leaving by the right button the
// menu shows it at its start place, and a later page that keeps the cursor hidden (INFO) has none.
TEST(TegelzetExport, TheCursorRangeAndLeavingByTheRightButton) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    auto result = RunTegelzet(ViewThenSave +
                                  "move 639 20\nwait 300\nscreen right.png\nshot right_memory.png\n"
                                  "move 0 20\nwait 300\nscreen left.png\nshot left_memory.png\n"
                                  "click right 50\nwait 1000\nshot menu.png\nscreen menu_screen.png\n" +
                                  Choose(Info) + "wait 1000\nshot info.png\nscreen info_screen.png\n",
                              dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(ShowsHand(LoadShot(dir / "right.png"), LoadShot(dir / "right_memory.png"), 630, 20));
    EXPECT_TRUE(ShowsHand(LoadShot(dir / "left.png"), LoadShot(dir / "left_memory.png"), 5, 20));
    const Shot menu = LoadShot(dir / "menu.png");
    ExpectShows(menu, MenuBack);
    EXPECT_TRUE(ShowsHand(LoadShot(dir / "menu_screen.png"), menu, 165, 165));
    EXPECT_TRUE(SameImage(LoadShot(dir / "info.png"), LoadShot(dir / "info_screen.png")))
        << "the cursor shown on the info page";
}

// A tile needs both frame corners dark grey: on the info page, a tile position with only one of them
// dark grey is no tile, and a click there leaves SAVE waiting without the name box.
TEST(TegelzetExport, OneDarkGreyCornerIsNoTile) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    const std::string toInfo =
        std::string(StartUp) + Choose(View) + "wait 2000\nclick right 50\nwait 500\n" + Choose(Info);
    auto first = RunTegelzet(toInfo + "shot info.png\n", dir.path);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const Shot info = LoadShot(dir / "info.png");
    std::optional<Point> place;
    for (int row = 0; row <= 10 && !place; ++row)
        for (int column = 0; column < 16 && !place; ++column) {
            const bool topLeft = info.At(2 + 40 * column, 2 + 40 * row) == 8;
            const bool bottomRight = info.At(37 + 40 * column, 37 + 40 * row) == 8;
            if (topLeft != bottomRight) place = Point{20 + 40 * column, 20 + 40 * row};
        }
    ASSERT_TRUE(place.has_value()) << "no tile position on the info page with one dark grey corner";

    auto second = RunTegelzet(toInfo + "click right 50\nwait 500\n" + Choose(Save) + "move " +
                                  std::to_string(place->x) + " " + std::to_string(place->y) +
                                  "\nclick left 50\nwait 300\nshot after.png\n",
                              dir.path);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const Shot after = LoadShot(dir / "after.png");
    EXPECT_FALSE(Shows(after, NameBoxUp)) << place->x << "," << place->y;
    EXPECT_GT(CountColour(after, 9, 0, 461, 639, 479), 30) << "the pick hint: still waiting for a tile";
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"PIC.KTP"});
}

// Leaving SAVE by the right button hides the cursor while the menu is drawn again: sampled every
// millisecond from the press, once the menu window is in video memory the hand shows only at the menu's
// start place, never where it was during the pick.
TEST(TegelzetExport, TheCursorIsHiddenWhileTheMenuIsDrawnAfterTheRightButton) {
    TempDir dir;
    WriteKtp(dir / "PIC.KTP", Diagonals());
    constexpr int Samples = 60;
    std::string script = ViewThenSave + "wait 300\npress right\n";
    for (int i = 0; i < Samples; ++i)
        script += "wait 1\nscreen s" + std::to_string(i) + ".png\nshot m" + std::to_string(i) + ".png\n";
    script += "release right\nwait 500\n";
    auto result = RunTegelzet(script, dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    int drawn = 0;
    for (int i = 0; i < Samples; ++i) {
        const Shot memory = LoadShot(dir / ("m" + std::to_string(i) + ".png"));
        if (!Shows(memory, MenuBack)) continue;
        ++drawn;
        const Shot screen = LoadShot(dir / ("s" + std::to_string(i) + ".png"));
        EXPECT_TRUE(SameImage(screen, memory) || ShowsHand(screen, memory, 165, 165)) << "sample " << i;
    }
    EXPECT_GT(drawn, 0) << "the menu never came back";
}
