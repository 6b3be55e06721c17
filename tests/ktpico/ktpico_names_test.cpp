// Names DOS holds for a batch's outputs (--dos-names), and the warning when the programs would not list
// the outputs of a batch.
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

constexpr const char* Warning = "ktpico: warning: the programs would not list";

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct NamedOutput {
    std::string input;  // an image file, or an icon for to-ktp
    std::string output; // where its output must be
};

struct DosNamesCase {
    const char* label;
    std::vector<std::string> options; // the command and its options; the inputs follow
    std::vector<NamedOutput> files;
    std::vector<std::string> outDir{}; // the entries of -o's directory, when the case gives -o out
};

TEST(KtpicoDosNames, EveryOutputGetsANameDosHoldsAndClashesAreNumberedInInputOrder) {
    const DosNamesCase cases[] = {
        {"clash",
         {"to-ico", "--dos-names"},
         {{"debian-12-amd64.ktp", "DEBIAN~1.ICO"},
          {"debian-12-arm64.ktp", "DEBIAN~2.ICO"},
          {"ok.ktp", "OK.ICO"}}},
        {"to-ktp", {"to-ktp", "--dos-names"}, {{"my icon.ico", "MYICON.KTP"}, {"a.b.c.ico", "ABC.KTP"}}},
        {"to-png", {"to-png", "--dos-names"}, {{"photo-large.ktp", "PHOTO-LA.PNG"}}},
        // Beside their inputs, in two directories: no clash.
        {"two directories",
         {"to-ico", "--dos-names"},
         {{"a/long-name-one.ktp", "a/LONG-NAM.ICO"}, {"b/long-name-one.ktp", "b/LONG-NAM.ICO"}}},
        // Into one directory: a clash.
        {"one directory",
         {"to-ico", "--dos-names", "-o", "out"},
         {{"a/long-name-one.ktp", "out/LONG-N~1.ICO"}, {"b/long-name-one.ktp", "out/LONG-N~2.ICO"}},
         {"LONG-N~1.ICO", "LONG-N~2.ICO"}},
        // One directory spelt two ways: still one clash.
        {"one directory spelt two ways",
         {"to-ico", "--dos-names"},
         {{"long-name-one.ktp", "LONG-N~1.ICO"}, {"./long-name-two.ktp", "LONG-N~2.ICO"}}},
    };
    for (const DosNamesCase& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir / "a");
        std::filesystem::create_directories(dir / "b");
        std::filesystem::create_directories(dir / "out");
        std::vector<std::string> args = c.options;
        unsigned seed = 1;
        for (const NamedOutput& f : c.files) {
            const PixelGrid grid = RandomGrid(seed++);
            WriteBytes(dir / f.input, c.options[0] == "to-ktp" ? IconBytes(grid) : PackImageFile(grid));
            args.push_back(f.input);
        }
        const auto r = Ktpico(args, dir.path);
        EXPECT_EQ(r.exitCode, 0) << c.label << ": " << r.err;
        EXPECT_EQ(Count(r.err, Warning), 0u) << c.label << ": " << r.err;
        seed = 1;
        for (const NamedOutput& f : c.files) {
            const PixelGrid grid = RandomGrid(seed++);
            ASSERT_TRUE(std::filesystem::exists(dir / f.output)) << c.label << ": " << f.output;
            const auto expected = c.options[0] == "to-ico" ? IconBytes(grid) : PackImageFile(grid);
            if (c.options[0] != "to-png") {
                EXPECT_EQ(ReadBytes(dir / f.output), expected) << f.output;
            }
        }
        EXPECT_EQ(Entries(dir / "out"), c.outDir) << c.label;
    }
}

TEST(KtpicoDosNames, ARerunGivesTheSameNamesAndReplacesTheFilesOfThoseNames) {
    TempDir dir;
    WriteBytes(dir / "picture-one.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "picture-two.ktp", PackImageFile(RandomGrid(2)));
    WriteBytes(dir / "PICTUR~1.ICO", {1, 2, 3}); // an earlier file of the first output's name
    const std::vector<std::string> args{"to-ico", "--dos-names", "picture-one.ktp", "picture-two.ktp"};
    ASSERT_EQ(Ktpico(args, dir.path).exitCode, 0);
    const auto first = Entries(dir.path);
    ASSERT_EQ(Ktpico(args, dir.path).exitCode, 0);
    EXPECT_EQ(Entries(dir.path), first);
    EXPECT_EQ(first, (std::vector<std::string>{"PICTUR~1.ICO", "PICTUR~2.ICO", "picture-one.ktp",
                                               "picture-two.ktp"}));
    EXPECT_EQ(ReadBytes(dir / "PICTUR~1.ICO"), IconBytes(RandomGrid(1)));
    EXPECT_EQ(ReadBytes(dir / "PICTUR~2.ICO"), IconBytes(RandomGrid(2)));
}

TEST(KtpicoDosNames, OneInputNamedTwiceIsStillConvertedOnce) {
    TempDir dir;
    WriteBytes(dir / "x y.ktp", PackImageFile(RandomGrid(3)));
    const auto r = Ktpico({"to-ico", "--dos-names", "x y.ktp", "x y.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "x y.ktp -> XY.ICO\n"
                     "ktpico: x y.ktp: its output XY.ICO is also the output of x y.ktp: not replaced\n"
                     "2 files: 1 converted, 1 refused\n");
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"XY.ICO", "x y.ktp"}));
}

struct WarningCase {
    std::vector<std::string> args;
    std::string count; // "" when no warning is due
};

TEST(KtpicoDosNames, ABatchThatTheProgramsWouldNotListSaysSoOnceAndNamesTheOption) {
    const WarningCase cases[] = {
        {{"to-ico", "a.ktp", "B.KTP"}, ""},
        {{"to-ico", "long-name.ktp", "a.ktp"}, "1"},
        {{"to-ico", "long-name.ktp", "other name.ktp", "a.ktp"}, "2"},
        {{"to-ico", "a.ktp", "A.KTP"}, "1"}, // a.ico and A.ICO: the search lists one of them
        {{"to-ico", "--dos-names", "long-name.ktp"}, ""},
        {{"to-ktp", "app-icons.ico"}, "1"}, // nine before the dot
        {{"to-png", "long-name.ktp"}, ""},  // the programs list no PNG anyway
        {{"to-ico", "-", "a.ktp"}, ""},     // standard output has no name
    };
    for (const WarningCase& c : cases) {
        TempDir dir;
        for (const char* name : {"a.ktp", "A.KTP", "B.KTP", "long-name.ktp", "other name.ktp"})
            WriteBytes(dir / name, PackImageFile(RandomGrid(4)));
        WriteBytes(dir / "app-icons.ico", IconBytes(RandomGrid(5)));
        std::vector<std::string> command{"/bin/sh", "-c",
                                         std::string(KTPICO_PATH) + " \"$@\" < a.ktp > /dev/null", "ktpico"};
        command.insert(command.end(), c.args.begin(), c.args.end());
        const auto r = testing_support::RunProcess(command, dir.path);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string expected =
            c.count.empty() ? "" : std::string(Warning) + " " + c.count + " of the outputs";
        if (c.count.empty()) {
            EXPECT_EQ(Count(r.err, Warning), 0u) << c.args.back() << ": " << r.err;
        } else {
            EXPECT_EQ(Count(r.err, Warning), 1u) << c.args.back() << ": " << r.err;
            EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("--dos-names"), std::string::npos) << r.err;
        }
    }
}

// What a program lists can be given a name it lists in one step: to-ktp of an image file and to-ico of
// an icon of the programs' own layout and palette write a copy of it as it is, under the name --dos-names
// or -o gives. Onto itself a copy is refused, with how to make one.
TEST(KtpicoDosNames, AFileAlreadyOfItsKindIsCopiedUnderItsNewName) {
    TempDir dir;
    std::filesystem::create_directories(dir / "out");
    const auto image = PackImageFile(RandomGrid(3));
    const auto icon = IconBytes(RandomGrid(4));
    WriteBytes(dir / "my pic.ktp", image);
    WriteBytes(dir / "my icon.ico", icon);
    WriteBytes(dir / "PLAIN.KTP", image);
    const struct {
        std::vector<std::string> args;
        const char* output;
        const std::vector<std::uint8_t>* bytes;
    } cases[] = {
        {{"to-ktp", "--dos-names", "my pic.ktp"}, "MYPIC.KTP", &image},
        {{"to-ico", "--dos-names", "my icon.ico"}, "MYICON.ICO", &icon},
        {{"to-ktp", "PLAIN.KTP", "-o", "out"}, "out/PLAIN.KTP", &image},
        {{"to-ico", "my icon.ico", "-o", "out"}, "out/my icon.ico", &icon},
    };
    for (const auto& c : cases) {
        const auto r = Ktpico(c.args, dir.path);
        EXPECT_EQ(r.exitCode, 0) << c.output << ": " << r.err;
        EXPECT_EQ(ReadBytes(dir / c.output), *c.bytes) << c.output;
    }
    const struct {
        const char* command;
        const char* file;
        const char* says;
    } ontoItself[] = {
        {"to-ktp", "PLAIN.KTP",
         "ktpico: PLAIN.KTP: this is an image file; to-ico converts image files, and to-ktp copies one only "
         "under a new name (--dos-names or -o DIR)\n"},
        {"to-ico", "MYICON.ICO",
         "ktpico: MYICON.ICO: this is an icon; to-ktp converts icons, and to-ico copies one only under a new "
         "name (--dos-names or -o DIR)\n"},
    };
    for (const auto& c : ontoItself) {
        const auto r = Ktpico({c.command, c.file}, dir.path);
        EXPECT_EQ(r.exitCode, 1) << c.file;
        EXPECT_EQ(r.err, c.says);
        // With --dos-names a file already under the name it would get is listed as it is: nothing to do.
        const auto listed = Ktpico({c.command, "--dos-names", c.file}, dir.path);
        EXPECT_EQ(listed.exitCode, 0) << c.file << ": " << listed.err;
        EXPECT_EQ(listed.err, "") << c.file;
    }
    EXPECT_EQ(ReadBytes(dir / "PLAIN.KTP"), image);
    EXPECT_EQ(ReadBytes(dir / "MYICON.ICO"), icon);
}

// An icon of the 766-byte layout in a palette of its own (as other tools write one) would show in
// false colours in RASTRUM, which draws its pixel values: to-ico writes it in the programs' palette,
// each pixel the programs' index of its colour. Here the palette is the programs' own reversed, so
// index i holds the colour of 15 - i.
TEST(KtpicoDosNames, ToIcoWritesAnIconOfAnotherPaletteInTheProgramsOwn) {
    TempDir dir;
    const PixelGrid grid = RandomGrid(5);
    auto icon = IconBytes(grid);
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) // blue, green, red, then a zero byte, from offset 62
            icon[62 + 4 * i + k] = IconBytes(PixelGrid{})[62 + 4 * (15 - i) + k];
    WriteBytes(dir / "other palette.ico", icon);
    const auto r = Ktpico({"to-ico", "--dos-names", "other palette.ico"}, dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PixelGrid shown = grid;
    for (auto& row : shown)
        for (auto& v : row) v = static_cast<std::uint8_t>(15 - v);
    EXPECT_EQ(ReadBytes(dir / "OTHERPAL.ICO"), IconBytes(shown));
}

// Each output --dos-names renames is said, INPUT -> NAME, one line each in input order on standard
// error, so that names cut and numbered alike (MODERN~1, MODER~10) can be told apart; a name kept as
// it is is not said, and a refused input is said only as refused.
TEST(KtpicoDosNames, EachRenamedOutputIsSaidWithItsInput) {
    TempDir dir;
    std::vector<std::string> args = {"to-ico", "--dos-names"};
    std::string expected;
    for (int i = 1; i <= 11; ++i) {
        const std::string name = "modern art " + std::to_string(i) + ".ktp";
        WriteBytes(dir / name, PackImageFile(RandomGrid(static_cast<unsigned>(i))));
        args.push_back(name);
        expected += name + " -> " + (i < 10 ? "MODERN~" : "MODER~") + std::to_string(i) + ".ICO\n";
    }
    WriteBytes(dir / "KEPT.KTP", PackImageFile(RandomGrid(20)));
    args.push_back("KEPT.KTP");
    WriteBytes(dir / "broken pic.ktp", {1, 2, 3});
    args.push_back("broken pic.ktp");
    const auto r = Ktpico(args, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              expected +
                  "ktpico: broken pic.ktp: too short for its size words: 3 bytes, the two size words alone "
                  "take 4\n" +
                  "13 files: 12 converted, 1 refused\n");
    EXPECT_EQ(ReadBytes(dir / "MODER~10.ICO"), IconBytes(RandomGrid(10)));
    EXPECT_EQ(ReadBytes(dir / "MODERN~1.ICO"), IconBytes(RandomGrid(1)));
}

} // namespace
