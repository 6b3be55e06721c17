// RASTRUM's SAVE: IconBox written as a 518-byte image file BaseName + ".ktp" in the current directory,
// and the names it refuses with the tone instead of ending the program.
#include "rastrum_scenario.h"

using namespace rastrum_scenario;

namespace {

// The image file of a grid, compared without its two trailing bytes, which are ours to choose.
void ExpectImageOf(const fs::path& file, const PixelGrid& grid) {
    const auto bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), ImageFileBytes) << file;
    const std::vector<std::uint8_t> head{0x1F, 0x00, 0x1F, 0x00};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    const auto expected = PackImageFile(grid);
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 516, bytes.begin())) << file;
}

} // namespace

TEST(RastrumSave, WritesTheLoadedIconAsAnImageFile) {
    TempDir dir;
    const PixelGrid grid = Pattern();
    const auto icon = IconBytes(grid);
    WriteBytes(dir / "abc.ico", icon);
    // An older file of the same name in other letters is replaced, not kept beside the new one.
    WriteBytes(dir / "ABC.KTP", std::vector<std::uint8_t>(1000, 0x55));
    auto r =
        RunRastrum(ToMenu() + LoadName("abc") + Choose(Save) + "shot saved.png\n" + Choose(Save), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Tones(r.out).empty()) << r.out;
    const auto saved = FindFile(dir.path, "abc.ktp");
    ASSERT_TRUE(saved.has_value());
    ExpectImageOf(*saved, DecodeIcon(icon).grid);
    EXPECT_EQ(VisibleFiles(dir.path).size(), 2u);
    // SAVE changes nothing on the screen.
    EXPECT_EQ(IconBoxOf(LoadShot(dir / "saved.png")), grid);
}

TEST(RastrumSave, AfterAFailedLoadWritesTheBlackIconBoxUnderTheNewName) {
    TempDir dir;
    WriteBytes(dir / "ABC.ICO", IconBytes(Pattern()));
    auto r = RunRastrum(ToMenu() + LoadName("ABC") + LoadName("NOPE") + Choose(Save), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectRefusals(r.out, 1); // the failed LOAD only
    const auto saved = FindFile(dir.path, "NOPE.ktp");
    ASSERT_TRUE(saved.has_value());
    ExpectImageOf(*saved, PixelGrid{});
    EXPECT_FALSE(FindFile(dir.path, "ABC.ktp").has_value());
}

// A name that is no file name is refused with the tone, and nothing is written: before any LOAD the
// name is empty, and a typed name may hold characters that a DOS name cannot.
TEST(RastrumSave, RefusesNamesThatCannotBeFiles) {
    struct Case {
        const char* what;
        std::string typing; // replay lines that type the name; empty: no LOAD at all
    };
    const std::vector<Case> cases{
        {"no LOAD yet", ""},
        {"empty name", "key enter\n"},
        {"wildcard", "type A*B\nkey enter\n"},
        {"question mark", "type A?\nkey enter\n"},
        {"separator", "type A\\B\nkey enter\n"},
        {"slash", "type A/B\nkey enter\n"},
        {"colon", "type C:X\nkey enter\n"},
        {"quote and angle", "type \"<>|\nkey enter\n"},
        {"escape", "type A\nkey escape\nkey enter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string script = ToMenu();
        if (!c.typing.empty()) script += Choose(Load) + c.typing + "wait 3000\n";
        script += Choose(Save) + "shot after.png\n" + Choose(Load) + "type OK\nkey enter\nwait 3000\n";
        auto r = RunRastrum(script, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The failed LOAD, if any, the refused SAVE, and the LOAD after it that shows the program went on.
        ExpectRefusals(r.out, c.typing.empty() ? 2 : 3);
        EXPECT_TRUE(VisibleFiles(dir.path).empty());
        EXPECT_TRUE(MenuAtHome(LoadShot(dir / "after.png"))); // back in the menu
    }
}

TEST(RastrumSave, WritesIntoTheDirectoryChosenLast) {
    TempDir dir;
    fs::create_directory(dir / "S");
    const PixelGrid grid = Pattern();
    WriteBytes(dir / "S" / "ABC.ICO", IconBytes(grid));
    const std::string path = DosPath(dir / "S");
    if (path.size() > 28) GTEST_SKIP() << "temporary directory too deep for the 28-character field";
    auto r = RunRastrum(ToMenu() + Choose(Chdir) + Enter(path) + LoadName("ABC") + Choose(Save) +
                            Choose(Files) + "wait 1000\nshot files.png\n",
                        dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Tones(r.out).empty()) << r.out;
    const auto saved = FindFile(dir / "S", "ABC.ktp");
    ASSERT_TRUE(saved.has_value());
    ExpectImageOf(*saved, grid);
    EXPECT_TRUE(VisibleFiles(dir.path) == std::vector<std::string>{"S"});
    // FILES lists the chosen directory too: its one icon file.
    const Shot files = LoadShot(dir / "files.png");
    EXPECT_GT(CountColour(files, 12, 10, 70, 40, 78), 0);
    EXPECT_EQ(files.At(89, 67), 8);
    ExpectTextWidth(files, 11, 9, 463, 1, 36);
}

// After a CHDIR by a relative path, LOAD looks for the icon below the new current directory by the
// path typed, but SAVE writes into the current directory itself.
TEST(RastrumSave, AfterARelativeChdirWritesIntoTheCurrentDirectory) {
    TempDir dir;
    fs::create_directories(dir / "S" / "S");
    const PixelGrid grid = Pattern();
    WriteBytes(dir / "S" / "S" / "ABC.ICO", IconBytes(grid));
    auto r = RunRastrum(ToMenu() + Choose(Chdir) + Enter("S") + LoadName("ABC") + Choose(Save), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Tones(r.out).empty()) << r.out;
    const auto saved = FindFile(dir / "S", "ABC.ktp");
    ASSERT_TRUE(saved.has_value());
    ExpectImageOf(*saved, grid);
    EXPECT_FALSE(FindFile(dir / "S" / "S", "ABC.ktp").has_value()) << "written by the CHDIR path";
    EXPECT_TRUE(VisibleFiles(dir.path) == std::vector<std::string>{"S"});
}

// A directory where no file can be created: SAVE answers with the tone and the program goes on.
TEST(RastrumSave, RefusesADirectoryWhereNoFileCanBeCreated) {
    if (!fs::is_directory("/proc/self")) GTEST_SKIP() << "no /proc";
    TempDir dir;
    auto r = RunRastrum(ToMenu() + Choose(Chdir) + Enter("C:\\PROC") + LoadName("X") + Choose(Save) +
                            "shot after.png\n" + Choose(Chdir) + Enter("") + LoadName("Y"),
                        dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectRefusals(r.out, 3); // LOAD of X, SAVE, LOAD of Y
    EXPECT_EQ(r.err.find("Runtime error"), std::string::npos) << r.err;
    EXPECT_TRUE(MenuAtHome(LoadShot(dir / "after.png")));
    EXPECT_FALSE(fs::exists("/proc/X.ktp"));
}

namespace {

std::vector<std::string> AllFilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A disk that fills up in the middle of the write is a failure of the machine, not of the name: the
// run-time error report ends the program, the earlier image file of that name survives and nothing
// partial is left behind.
TEST(RastrumSave, FullDiskEndsWithTheRunTimeErrorAndKeepsTheEarlierFile) {
    TempDir dir;
    SmallDisk disk(dir / "DISK");
    if (!disk.mounted) GTEST_SKIP() << "a small file system cannot be mounted here";
    WriteBytes(disk.path / "ABC.ICO", IconBytes(Pattern()));
    const std::vector<std::uint8_t> earlier{'o', 'l', 'd'};
    WriteBytes(disk.path / "ABC.KTP", earlier);
    FillUp(disk.path / "FILL");
    // The script lies outside the full disk.
    const fs::path script = dir / "full.replay";
    testing_support::WriteText(script, ToMenu() + LoadName("ABC") + Choose(Save) + "wait 1000\n");
    auto r = testing_support::RunProcess({REPLAY_PATH, "rastrum", script.string()}, disk.path);
    EXPECT_EQ(r.exitCode, 101) << r.out << r.err;
    EXPECT_EQ(r.err.rfind("Runtime error 101\n", 0), 0u) << r.err;
    EXPECT_TRUE(Tones(r.out).empty()) << r.out;
    EXPECT_EQ(AllFilesIn(disk.path), (std::vector<std::string>{"ABC.ICO", "ABC.KTP", "FILL"}));
    EXPECT_EQ(ReadBytes(disk.path / "ABC.KTP"), earlier);
}

// A name that belongs to a directory cannot be created as a file: the tone, and the directory stays.
TEST(RastrumSave, RefusesANameTakenByADirectory) {
    TempDir dir;
    fs::create_directory(dir / "taken.ktp");
    auto r = RunRastrum(ToMenu() + LoadName("TAKEN") + Choose(Save) + "shot after.png\n", dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectRefusals(r.out, 2); // the LOAD of a missing icon, then SAVE
    EXPECT_EQ(r.err.find("Runtime error"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(dir / "taken.ktp"));
    EXPECT_TRUE(fs::is_empty(dir / "taken.ktp"));
    EXPECT_EQ(VisibleFiles(dir.path), std::vector<std::string>{"taken.ktp"});
    EXPECT_TRUE(MenuAtHome(LoadShot(dir / "after.png")));
}
