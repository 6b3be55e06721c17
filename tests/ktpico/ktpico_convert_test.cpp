/*
 * Runs ktpico on files in temporary directories and checks its exit status, its messages and the
 * bytes it leaves there. A seed names a picture: RandomGrid gives the same grid for the same seed,
 * PackImageFile and IconBytes encode it as the image file and the icon, and so an output is
 * checked against the encoding of its input's seed. The first tests cover naming, reading and
 * refusing; the KtpicoWrite tests then run twice, with and without --sync, over replaced files,
 * failed writes and stopped runs. Directory listings are compared as well, since a stray temporary
 * file would show only there.
 */
#include "formats/png_codec.h"
#include "ktpico_run.h"

#include <gtest/gtest.h>

#include "test_system.h"

#include <csignal>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

TEST(KtpicoConvert, ImageFilesBecomeIconsBesideThemInTheCaseOfTheirExtension) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    // The output's extension is upper-case where the input's has letters and they are all
    // upper-case: K01 gives ICO, while Ktp and 001 give ico. A name with no extension, PLAIN, gets
    // .ICO. The seeds differ from file to file, so two outputs written under each other's names
    // would be noticed.
    const struct {
        std::string input, output;
        unsigned seed;
    } cases[] = {{"a.ktp", "a.ico", 1},
                 {"B.KTP", "B.ICO", 2},
                 {"sub/c.Ktp", "sub/c.ico", 3},
                 {"PLAIN", "PLAIN.ICO", 4},
                 {"two.dots.ktp", "two.dots.ico", 5},
                 // Digits have no case: an extension of digits alone is no upper-case one.
                 {"n.001", "n.ico", 6},
                 {"M.K01", "M.ICO", 7}};
    std::vector<std::string> args{"to-ico"};
    for (const auto& c : cases) {
        WriteBytes(dir / c.input, PackImageFile(RandomGrid(c.seed)));
        args.push_back(c.input);
    }
    const auto r = Ktpico(args, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // two.dots.ico is no name DOS holds.
    EXPECT_EQ(r.err,
              "ktpico: warning: the programs would not list 1 of the outputs (DOS holds only 8.3 names, "
              "case ignored); --dos-names gives every output a name they list\n"
              "7 files: 7 converted, 0 refused\n");
    for (const auto& c : cases) {
        ASSERT_TRUE(std::filesystem::exists(dir / c.output)) << c.output;
        EXPECT_EQ(ReadBytes(dir / c.output), IconBytes(RandomGrid(c.seed))) << c.output;
    }
}

TEST(KtpicoConvert, IconFilesBecomeImageFilesWithZeroTrailingBytes) {
    TempDir dir;
    std::filesystem::create_directory(dir / "out");
    WriteBytes(dir / "x.ico", IconBytes(RandomGrid(9)));
    WriteBytes(dir / "Y.ICO", IconBytes(RandomGrid(10)));
    const auto r = Ktpico({"to-ktp", "-o", "out", "x.ico", "Y.ICO"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto x = ReadBytes(dir / "out/x.ktp");
    // The 518 bytes are two size words (4 bytes), 32 x 32 pixels of 4 bits (512 bytes) and the 2
    // trailing bytes checked below at 516 and 517.
    ASSERT_EQ(x.size(), 518u);
    EXPECT_EQ(x, PackImageFile(RandomGrid(9)));
    EXPECT_EQ(x[516], 0);
    EXPECT_EQ(x[517], 0);
    EXPECT_EQ(ReadBytes(dir / "out/Y.KTP"), PackImageFile(RandomGrid(10)));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.ktp")); // -o writes only into the directory
}

// Readers ignore what follows the pixel data, so a 516-byte file and odd trailing bytes convert alike.
TEST(KtpicoConvert, ImageFilesAreReadUpToTheirPixelData) {
    TempDir dir;
    auto full = PackImageFile(RandomGrid(11));
    // 516 is 4 bytes of size words plus 512 of pixels, the shortest file that still holds the
    // picture. This copy is taken first because the same buffer is changed in place for the next
    // two files.
    WriteBytes(dir / "cut.ktp", std::vector<std::uint8_t>(full.begin(), full.begin() + 516));
    full[516] = 0x12;
    full[517] = 0x34;
    WriteBytes(dir / "odd.ktp", full);
    // Adds 1,482 bytes of 0xEE after the 518 there are; the odd trailing bytes set above stay in
    // place.
    full.resize(2000, 0xEE);
    WriteBytes(dir / "long.ktp", full);
    const auto r = Ktpico({"to-ico", "cut.ktp", "odd.ktp", "long.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"cut.ico", "odd.ico", "long.ico"})
        EXPECT_EQ(ReadBytes(dir / name), IconBytes(RandomGrid(11))) << name;
}

// Builds an image file of zero pixels from its two size words, low byte first. The words hold the
// width and height less one: 63 and 31 mean 64 x 32. A length under 4 cuts the words themselves
// short, as three.ktp needs.
std::vector<std::uint8_t> WithWords(unsigned w1, unsigned h1, std::size_t length) {
    std::vector<std::uint8_t> bytes(length, 0);
    const std::uint8_t head[4] = {static_cast<std::uint8_t>(w1), static_cast<std::uint8_t>(w1 >> 8),
                                  static_cast<std::uint8_t>(h1), static_cast<std::uint8_t>(h1 >> 8)};
    for (std::size_t i = 0; i < 4 && i < length; ++i) bytes[i] = head[i];
    return bytes;
}

// Every file that can be converted is; every other one gets one line naming it and the reason.
TEST(KtpicoConvert, EachBadImageFileGetsOneLineAndTheRestAreConverted) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.ktp");
    WriteBytes(dir / "good1.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "good2.ktp", PackImageFile(RandomGrid(2)));
    WriteBytes(dir / "empty.ktp", {});
    WriteBytes(dir / "three.ktp", WithWords(31, 31, 3));
    // 515 is one byte less than the 516 that a 32 x 32 picture takes.
    WriteBytes(dir / "short.ktp", WithWords(31, 31, 515));
    // This file and the next are long enough for the sizes they state, so only the size can be the
    // reason for refusing them: 64 x 32 takes 4 + 1,024 + 2 = 1,030 bytes, and 7 x 3 takes 4 + 3
    // rows of 4 bytes + 2 = 18.
    WriteBytes(dir / "wide.ktp", WithWords(63, 31, 1030));
    WriteBytes(dir / "tiny.ktp", WithWords(6, 2, 18));
    // On Linux /proc/self/mem opens as a regular file, but reading it from address 0 fails, even
    // for root. That makes it a read error that does not depend on file permissions.
    const struct {
        std::string name, reason;
    } bad[] = {
        {"missing.ktp", "not found"},
        {"folder.ktp", "not a regular file"},
        {"/proc/self/mem", "unreadable"},
        {"empty.ktp", "too short for its size words"},
        {"three.ktp", "too short for its size words"},
        {"short.ktp", "too short for its size words"},
        {"wide.ktp", "not 32 x 32: its size words give 64 x 32"},
        {"tiny.ktp", "not 32 x 32: its size words give 7 x 3"},
    };
    // A good file stands at either end of the list, so good2.ktp is converted only if the run goes
    // on after all the refusals.
    std::vector<std::string> args{"to-ico", "good1.ktp"};
    for (const auto& b : bad) args.push_back(b.name);
    args.push_back("good2.ktp");
    const auto r = Ktpico(args, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), std::size(bad) + 1) << r.err;
    EXPECT_EQ(lines.back(), "10 files: 2 converted, 8 refused");
    // Messages are expected in the order of the arguments, which lets line i be matched with
    // bad[i].
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_NE(lines[i].find(bad[i].name + ": "), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(bad[i].reason), std::string::npos) << lines[i];
    }
    EXPECT_EQ(ReadBytes(dir / "good1.ico"), IconBytes(RandomGrid(1)));
    EXPECT_EQ(ReadBytes(dir / "good2.ico"), IconBytes(RandomGrid(2)));
    for (const char* name : {"empty.ico", "three.ico", "short.ico", "wide.ico", "tiny.ico"})
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

// Writes the lowest size bytes of value at offset at, low byte first: 4,096 in 4 bytes becomes 00
// 10 00 00. The field must lie inside b, as nothing here checks it, and size may be at most 4, the
// width of the value.
void PutField(std::vector<std::uint8_t>& b, std::size_t at, std::size_t size, unsigned value) {
    for (std::size_t i = 0; i < size; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An icon whose one entry is the PNG given, as the directory of a real file would list it.
std::vector<std::uint8_t> PngIcon(const std::vector<std::uint8_t>& png) {
    const auto size = static_cast<std::uint32_t>(png.size());
    // Six bytes of directory header (reserved 0, type 1, one image) and one 16-byte entry. The
    // entry ends with the data's length and its offset, 22, which is where the PNG appended below
    // begins.
    std::vector<std::uint8_t> b = {0,
                                   0,
                                   1,
                                   0,
                                   1,
                                   0,
                                   32,
                                   32,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0, // one 32 x 32 icon entry
                                   static_cast<std::uint8_t>(size),
                                   static_cast<std::uint8_t>(size >> 8),
                                   static_cast<std::uint8_t>(size >> 16),
                                   static_cast<std::uint8_t>(size >> 24),
                                   22,
                                   0,
                                   0,
                                   0};
    for (const std::uint8_t v : png) b.push_back(v); // GCC 12 at -O2 misjudges the bounds of an insert
    return b;
}

TEST(KtpicoConvert, DamagedIconsAreRefusedWithWhatIsWrong) {
    TempDir dir;
    // The sound icon has 766 bytes: 22 of directory and 744 of image, made up of a 40-byte info
    // header, 64 of palette, 512 of pixels and 128 of mask.
    const auto good = IconBytes(RandomGrid(5));
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    // Works on a copy, so a case differs from the sound icon in one field and its message can come
    // from that field alone.
    auto changed = [&good](std::size_t at, std::size_t size, unsigned value) {
        auto b = good;
        PutField(b, at, size, value);
        return b;
    };
    // Offsets below 22 lie in the directory, those from 22 on in the info header: 26 is the width,
    // 36 the bits per pixel, 54 the colours used. The figures in the messages follow from the
    // layout: 100 images need 6 + 100 x 16 = 1,606 bytes, and an 8-bit image needs 40 + 1,024 +
    // 1,024 + 128 = 2,216. The height at 30 counts picture and mask together, so an odd one cannot
    // be halved.
    std::vector<Case> cases = {
        {"empty.ico", {}, "the file has 0 bytes: too few for an icon directory"},
        {"type3.ico", changed(2, 2, 3), "not an icon or cursor: reserved word 0 and type 3"},
        {"none.ico", changed(4, 2, 0), "number of images (offset 4) is 0"},
        {"many.ico", changed(4, 2, 100),
         "number of images (offset 4) is 100, whose directory takes 1,606 bytes, but the file ends at 766"},
        {"big.ico", changed(14, 4, 4096), "entry 1 says 4,096 bytes at offset 22, but the file ends at 766"},
        {"far.ico", changed(18, 4, 2000), "entry 1 says 744 bytes at offset 2,000, but the file ends at 766"},
        {"inside.ico", changed(18, 4, 4),
         "entry 1 says 744 bytes at offset 4, inside the directory, which ends at 22"},
        {"header.ico", changed(22, 4, 12), "entry 1: info header size is 12"},
        {"wide.ico", changed(26, 4, 0), "entry 1: bitmap width is 0"},
        {"odd.ico", changed(30, 4, 33), "entry 1: bitmap height is 33"},
        {"bpp2.ico", changed(36, 2, 2), "entry 1: bits per pixel is 2, expected 1, 4, 8, 24 or 32"},
        {"bpp8.ico", changed(36, 2, 8),
         "entry 1: holds 744 bytes, but a 32 x 32 8-bit bitmap with 256 palette colours and its mask takes "
         "2,216"},
        {"rle.ico", changed(38, 4, 2), "entry 1: compression is 2, expected 0 (none)"},
        {"palette.ico", changed(54, 4, 17),
         "entry 1: colours used is 17, more than 4-bit pixels can name (16)"},
    };
    auto png = EncodeIndexedPng(std::vector<std::uint8_t>(32 * 32, 3), 32, 32, ScreenColours);
    // Takes off the 12-byte end chunk and the last 8 bytes of the chunk before it. PngIcon then
    // records the shortened length, so the directory agrees with the file and the damage is found
    // only in the PNG data.
    png.resize(png.size() - 20);
    cases.push_back({"cut.ico", PngIcon(png), "entry 1: the PNG data is cut short"});
    std::vector<std::string> args{"to-ktp"};
    for (const auto& c : cases) {
        WriteBytes(dir / c.name, c.bytes);
        args.push_back(c.name);
    }
    // Fields that do not move or reshape the pixels are not checked: colour count, planes and bit
    // count of the entry.
    auto tolerant = changed(8, 1, 0);
    PutField(tolerant, 10, 2, 1);
    PutField(tolerant, 12, 2, 4);
    WriteBytes(dir / "tolerant.ico", tolerant);
    args.push_back("tolerant.ico");
    const auto r = Ktpico(args, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    const auto lines = Lines(r.err);
    // One line for each refused icon and one summary: tolerant.ico must be converted without a
    // word.
    ASSERT_EQ(lines.size(), cases.size() + 1) << r.err;
    EXPECT_EQ(lines.back(), "16 files: 1 converted, 15 refused");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NE(lines[i].find(cases[i].name + ": " + cases[i].reason), std::string::npos) << lines[i];
        // Drops the four characters of ".ico" to get the name the output would have had.
        const std::string stem = cases[i].name.substr(0, cases[i].name.size() - 4);
        EXPECT_FALSE(std::filesystem::exists(dir / (stem + ".ktp"))) << stem;
    }
    EXPECT_EQ(ReadBytes(dir / "tolerant.ktp"), PackImageFile(RandomGrid(5)));
}

TEST(KtpicoConvert, AMissingOutputDirectoryFailsWithoutWriting) {
    TempDir dir;
    WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(1)));
    const auto r = Ktpico({"to-ico", "-o", "nowhere", "a.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("nowhere"), std::string::npos) << r.err;
    // The listing shows that the missing directory was not created and that no icon was put beside
    // the input instead.
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"a.ktp"}));
}

// Every way of writing, by default and with --sync, keeps the same promises.
class KtpicoWrite : public testing::TestWithParam<bool> {
  protected:
    testing_support::ProcessResult Run(std::vector<std::string> args, const std::filesystem::path& cwd) {
        // The option goes right after the command, so {"to-ico", "p.ktp"} becomes to-ico --sync
        // p.ktp. args must therefore hold at least the command.
        if (GetParam()) args.insert(args.begin() + 1, "--sync");
        return Ktpico(args, cwd);
    }
};

INSTANTIATE_TEST_SUITE_P(Modes, KtpicoWrite, testing::Bool(),
                         [](const auto& param) { return param.param ? "Synced" : "Default"; });

TEST_P(KtpicoWrite, NewAndExistingOutputsAreWrittenWholeWithTheUsualMode) {
    TempDir dir;
    WriteBytes(dir / "p.ktp", PackImageFile(RandomGrid(3)));
    WriteBytes(dir / "q.ktp", PackImageFile(RandomGrid(4)));
    // The earlier file is longer than the 766 bytes of an icon, so writing over it without cutting
    // it to length would leave a tail that the comparison finds.
    WriteBytes(dir / "p.ico", std::vector<std::uint8_t>(5000, 0x55));
    const auto r = Run({"to-ico", "p.ktp", "q.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir / "p.ico"), IconBytes(RandomGrid(3)));
    EXPECT_EQ(ReadBytes(dir / "q.ico"), IconBytes(RandomGrid(4)));
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"p.ico", "p.ktp", "q.ico", "q.ktp"}));
    // The modes are compared only where NewFileMode gives one. The replaced p.ico and the new
    // q.ico must both have it.
    if (const auto mode = testing_support::NewFileMode()) {
        for (const char* name : {"p.ico", "q.ico"})
            EXPECT_EQ(testing_support::ModeOf(dir / name), *mode) << name; // as a file created in place
    }
}

// A write that cannot be completed leaves what was there and no temporary file behind.
TEST_P(KtpicoWrite, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporary) {
    TempDir dir;
    WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "b.ktp", PackImageFile(RandomGrid(2)));
    std::filesystem::create_directory(dir / "a.ico"); // cannot be replaced by a file
    WriteBytes(dir / "a.ico" / "keep", {1, 2, 3});
    // a.ktp fails first, so b.ico also shows that a failed write does not end the batch.
    const auto r = Run({"to-ico", "a.ktp", "b.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[1], "2 files: 1 converted, 1 refused");
    EXPECT_NE(lines[0].find("a.ico: "), std::string::npos) << lines[0];
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a.ico"));
    EXPECT_EQ(ReadBytes(dir / "a.ico" / "keep"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(dir / "b.ico"), IconBytes(RandomGrid(2)));
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"a.ico", "a.ktp", "b.ico", "b.ktp"}));
}

// A full disk mid-run: the earlier file stays, nothing partial appears, and the run goes on.
TEST_P(KtpicoWrite, AFullDiskKeepsTheEarlierFileAndLeavesNothingPartial) {
    TempDir dir;
    // Declared after dir, so it is destroyed before the directory that holds its mount point.
    testing_support::SmallDisk disk(dir / "disk");
    if (!disk.mounted) GTEST_SKIP() << "mounting a small file system is not allowed here";
    const std::vector<std::uint8_t> earlier(100, 0x77);
    // The earlier file has to be written before the disk is filled, or there would be no room for
    // it.
    WriteBytes(disk.path / "a.ico", earlier);
    testing_support::FillUp(disk.path / "fill");
    WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "b.ktp", PackImageFile(RandomGrid(2)));
    const auto r = Run({"to-ico", "-o", "disk", "a.ktp", "b.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err).size(), 3u) << r.err; // two failures and the summary
    EXPECT_NE(r.err.find("a.ico: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(disk.path / "a.ico"), earlier);
    // Neither b.ico nor a temporary may appear: the disk holds just what it held before the run.
    EXPECT_EQ(Entries(disk.path), (std::vector<std::string>{"a.ico", "fill"}));
}

TEST_P(KtpicoWrite, AnOutputThatWouldReplaceItsInputIsRefused) {
    TempDir dir;
    const auto image = PackImageFile(RandomGrid(4));
    WriteBytes(dir / "pic.ico", image); // an image file under an icon name
    std::filesystem::create_directory(dir / "out");
    const std::string grid = GridText(RandomGrid(5));
    WriteBytes(dir / "out/grid.ktp", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    // The output's name is the input's with its extension changed to .ico, which here is the input
    // itself. Reading would succeed, so the refusal has to come from comparing the two names or
    // files.
    const auto r = Run({"to-ico", "pic.ico"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("pic.ico: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir / "pic.ico"), image);
    // Grid text under an image file's name is not overwritten by its own conversion either.
    const auto before = ReadBytes(dir / "out/grid.ktp");
    const auto t = Run({"from-text", "out/grid.ktp", "-o", "out/grid.ktp"}, dir.path);
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_NE(t.err.find("grid.ktp: "), std::string::npos) << t.err;
    EXPECT_EQ(ReadBytes(dir / "out/grid.ktp"), before);
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"out", "pic.ico"}));
    EXPECT_EQ(Entries(dir / "out"), (std::vector<std::string>{"grid.ktp"}));
}

TEST_P(KtpicoWrite, ManyFilesInOneRunAreAllConverted) {
    TempDir dir;
    std::vector<std::string> args{"to-ico"};
    for (unsigned i = 0; i < 1100; ++i) { // more than one flush batch
        const std::string name = "f" + std::to_string(i) + ".ktp";
        WriteBytes(dir / name, PackImageFile(RandomGrid(i)));
        args.push_back(name);
    }
    // args[0] is the command, so the missing file comes after f299's predecessor f298, with 299
    // files before it and 801 after it. The failure thus falls inside the run, not at one of its
    // ends.
    args.insert(args.begin() + 300, "gone.ktp");
    const auto r = Run(args, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"ktpico: gone.ktp: not found",
                                                      "1101 files: 1100 converted, 1 refused"}));
    // Compares 30 of the icons, f0 to f1073 in steps of 37; the count below covers the rest.
    for (unsigned i = 0; i < 1100; i += 37)
        EXPECT_EQ(ReadBytes(dir / ("f" + std::to_string(i) + ".ico")), IconBytes(RandomGrid(i))) << i;
    // 1,100 inputs and 1,100 icons: a temporary, or an output for gone.ktp, would raise the
    // number.
    EXPECT_EQ(Entries(dir.path).size(), 2200u);
}

// Stopped in the middle of a batch, ktpico leaves complete outputs and no temporaries.
TEST_P(KtpicoWrite, AnInterruptedBatchLeavesNoTemporaries) {
    TempDir dir;
    std::filesystem::create_directory(dir / "out");
    // RunAndStop takes the whole command line, program first, so --sync is added here by hand and
    // not through Run.
    std::vector<std::string> args{KTPICO_PATH, "to-ico", "-o", (dir / "out").string()};
    if (GetParam()) args.push_back("--sync");
    // The inputs share one picture, so whichever outputs exist when the run stops can be compared
    // with a single icon.
    const auto image = PackImageFile(RandomGrid(8));
    for (int i = 0; i < 4000; ++i) {
        const std::string name = (dir / ("f" + std::to_string(i) + ".ktp")).string();
        WriteBytes(name, image);
        args.push_back(name);
    }
    const int status = testing_support::RunAndStop(args, std::chrono::milliseconds(20));
    // 128 + SIGTERM is the status of a run ended by the signal; 0 means it finished within the 20
    // milliseconds. How many outputs there are depends on timing, so the loop below checks those
    // it finds and no number of them.
    EXPECT_TRUE(status == 128 + SIGTERM || status == 0) << status;
    const auto icon = IconBytes(RandomGrid(8));
    for (const auto& name : Entries(dir / "out")) {
        EXPECT_NE(name[0], '.') << name;
        EXPECT_EQ(ReadBytes(dir / "out" / name), icon) << name;
    }
}

// Without /proc, a kernel that names an unnamed file only through /proc gets the named temporary
// instead; either way the outputs are the same.
TEST(KtpicoConvert, WithoutProcOutputsAreWrittenAlike) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's runtime in ktpico needs /proc";
#endif
    TempDir dir;
    WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "b.ktp", PackImageFile(RandomGrid(2)));
    // b.ico exists already and a.ico does not, so one run covers both replacing a file and
    // creating one.
    WriteBytes(dir / "b.ico", std::vector<std::uint8_t>(10, 1));
    // The empty tmpfs hides /proc inside the new mount namespace only, and the rest of the system
    // keeps its own. The && keeps ktpico from running if the mount fails, and exec passes on its
    // exit status as the shell's.
    const auto r = testing_support::RunProcess(
        {"/usr/bin/unshare", "--mount", "--", "sh", "-c",
         std::string("mount -t tmpfs none /proc && exec ") + KTPICO_PATH + " to-ico a.ktp b.ktp"},
        dir.path);
    // An error text without "ktpico" comes from unshare or mount, so the test is skipped. A
    // message from ktpico names the program and goes on to fail the check below.
    if (r.exitCode != 0 && r.err.find("ktpico") == std::string::npos)
        GTEST_SKIP() << "no private mount namespace here: " << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir / "a.ico"), IconBytes(RandomGrid(1)));
    EXPECT_EQ(ReadBytes(dir / "b.ico"), IconBytes(RandomGrid(2)));
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"a.ico", "a.ktp", "b.ico", "b.ktp"}));
}

} // namespace
