/*
 * Runs the ktpico program on files in a temporary directory and checks it from outside, by exit
 * code, standard error and the resulting files. Inputs and expected outputs are both built from
 * RandomGrid, so the same seed on both sides ties an output to its input byte for byte. The first
 * tests cover naming, accepted layouts and the reason given for each refusal. The KtpicoWrite
 * tests run once by default and once with --sync, and look at what is left on disk after success,
 * failure or interruption. Exact directory listings are what reveal stray temporaries and unwanted
 * outputs.
 */
#include "ktpico_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

TEST(KtpicoConvert, ImageFilesBecomeIconsBesideThemInTheCaseOfTheirExtension) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    // An upper-case extension gives .ICO, while the mixed .Ktp gives lower case. A name without an
    // extension gains one, and in two.dots.ktp only the part after the last dot is replaced.
    const struct {
        std::string input, output;
        // Each case has its own seed, so outputs swapped between inputs would not match.
        unsigned seed;
    } cases[] = {{"a.ktp", "a.ico", 1},
                 {"B.KTP", "B.ICO", 2},
                 {"sub/c.Ktp", "sub/c.ico", 3},
                 {"PLAIN", "PLAIN.ICO", 4},
                 {"two.dots.ktp", "two.dots.ico", 5}};
    std::vector<std::string> args{"to-ico"};
    for (const auto& c : cases) {
        WriteBytes(dir / c.input, PackImageFile(RandomGrid(c.seed)));
        args.push_back(c.input);
    }
    const auto r = Ktpico(args, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A successful run prints nothing at all on standard error.
    EXPECT_EQ(r.err, "");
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
    // 4 bytes of size words, 32 x 32 pixels at 4 bits (512 bytes) and 2 trailing bytes make 518.
    // This is an ASSERT because the lines below index up to 517.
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
    // All three inputs share these first 516 bytes, so all three must give the same icon.
    auto full = PackImageFile(RandomGrid(11));
    WriteBytes(dir / "cut.ktp", std::vector<std::uint8_t>(full.begin(), full.begin() + 516));
    full[516] = 0x12;
    full[517] = 0x34;
    WriteBytes(dir / "odd.ktp", full);
    // Growing to 2000 bytes keeps the odd 0x12 and 0x34 and adds 0xEE after them.
    full.resize(2000, 0xEE);
    WriteBytes(dir / "long.ktp", full);
    const auto r = Ktpico({"to-ico", "cut.ktp", "odd.ktp", "long.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"cut.ico", "odd.ico", "long.ico"})
        EXPECT_EQ(ReadBytes(dir / name), IconBytes(RandomGrid(11))) << name;
}

// Makes a zeroed image file of the given length that starts with two little-endian size words.
// Each word holds the dimension less one: 31 stands for 32, and 63 for 64.
std::vector<std::uint8_t> WithWords(unsigned w1, unsigned h1, std::size_t length) {
    std::vector<std::uint8_t> bytes(length, 0);
    const std::uint8_t head[4] = {static_cast<std::uint8_t>(w1), static_cast<std::uint8_t>(w1 >> 8),
                                  static_cast<std::uint8_t>(h1), static_cast<std::uint8_t>(h1 >> 8)};
    // Bounded by length too, so that a 3-byte file gets a cut-off header instead of a write past
    // its end.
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
    // One byte less than the 516 that the size words and pixels of a 32 x 32 image need.
    WriteBytes(dir / "short.ktp", WithWords(31, 31, 515));
    // This file and the next have the full length for their own dimensions, so only the dimensions
    // can be at fault: 64 x 32 takes 4 + 1024 + 2 = 1030 bytes, and 7 x 3 takes 4 + 3 rows of 4 +
    // 2 = 18.
    WriteBytes(dir / "wide.ktp", WithWords(63, 31, 1030));
    WriteBytes(dir / "tiny.ktp", WithWords(6, 2, 18));
    // In the order of the arguments, since line i of standard error is matched with entry i.
    // /proc/self/mem passes as a regular file and opens, but reading it from offset 0 fails, even
    // for root.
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
    std::vector<std::string> args{"to-ico", "good1.ktp"};
    for (const auto& b : bad) args.push_back(b.name);
    // A good file on either side of the bad ones shows that the run goes on after failures.
    args.push_back("good2.ktp");
    const auto r = Ktpico(args, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    const auto lines = Lines(r.err);
    // Fatal on a mismatch, because the loop indexes bad by line number.
    ASSERT_EQ(lines.size(), std::size(bad)) << r.err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(bad[i].name + ": "), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(bad[i].reason), std::string::npos) << lines[i];
    }
    EXPECT_EQ(ReadBytes(dir / "good1.ico"), IconBytes(RandomGrid(1)));
    EXPECT_EQ(ReadBytes(dir / "good2.ico"), IconBytes(RandomGrid(2)));
    for (const char* name : {"empty.ico", "three.ico", "short.ico", "wide.ico", "tiny.ico"})
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

// Writes value at offset at, low byte first, as icon fields are stored: size 4 and value 40 give
// 28 00 00 00 in hex. The range is not checked, so at + size must lie within b.
void PutField(std::vector<std::uint8_t>& b, std::size_t at, std::size_t size, unsigned value) {
    for (std::size_t i = 0; i < size; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(KtpicoConvert, IconFilesOfAnotherLayoutAreRefusedWithWhatIsWrong) {
    TempDir dir;
    const auto good = IconBytes(RandomGrid(5));
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    std::vector<Case> cases;
    // Starts from a fresh copy of the good icon each time, so every such case has exactly one
    // wrong field.
    auto changed = [&good](std::size_t at, std::size_t size, unsigned value) {
        auto b = good;
        PutField(b, at, size, value);
        return b;
    };
    // The layout's 766 bytes are 22 of directory, 40 of info header, 64 of palette, 512 of pixels
    // and 128 of mask. One byte less and one byte more are both refused.
    cases.push_back({"short.ico", {good.begin(), good.begin() + 765}, "the file has 765 bytes"});
    auto longer = good;
    longer.push_back(0);
    cases.push_back({"long.ico", longer, "the file has 767 bytes"});
    cases.push_back({"empty.ico", {}, "the file has 0 bytes"});
    cases.push_back({"cursor.ico", changed(2, 2, 2), "type (offset 2) is 2, expected 1"});
    cases.push_back({"two.ico", changed(4, 2, 2), "number of images (offset 4) is 2, expected 1"});
    cases.push_back({"w16.ico", changed(6, 1, 16), "image width (offset 6) is 16, expected 32"});
    cases.push_back({"at40.ico", changed(18, 4, 40), "offset of the image (offset 18) is 40, expected 22"});
    cases.push_back({"png.ico", changed(22, 4, 0x474E5089), "info header size (offset 22)"});
    // An icon's bitmap height counts the colour rows and the mask rows together, so a 32-pixel
    // icon must say 64.
    cases.push_back({"h32.ico", changed(30, 4, 32), "bitmap height (offset 30) is 32, expected 64"});
    cases.push_back({"bpp8.ico", changed(36, 2, 8), "bits per pixel (offset 36) is 8, expected 4"});
    cases.push_back({"rle.ico", changed(38, 4, 2), "compression (offset 38) is 2, expected 0"});
    cases.push_back({"image.ico", PackImageFile(RandomGrid(5)), "the file has 518 bytes"});
    std::vector<std::string> args{"to-ktp"};
    for (const auto& c : cases) {
        WriteBytes(dir / c.name, c.bytes);
        args.push_back(c.name);
    }
    // Fields that do not move or reshape the pixels are not checked: colour count, planes and bit
    // count of the entry, the palette.
    auto tolerant = changed(8, 1, 0);
    PutField(tolerant, 10, 2, 1);
    PutField(tolerant, 12, 2, 4);
    // The palette starts at 22 + 40 = 62 with 4 bytes a colour, so this changes its second entry.
    PutField(tolerant, 66, 4, 0x00123456);
    WriteBytes(dir / "tolerant.ico", tolerant);
    args.push_back("tolerant.ico");
    const auto r = Ktpico(args, dir.path);
    // The exit code is 1 although tolerant.ico converts: one refused file is enough.
    EXPECT_EQ(r.exitCode, 1);
    const auto lines = Lines(r.err);
    // As many lines as bad cases, so tolerant.ico must not cause even a warning.
    ASSERT_EQ(lines.size(), cases.size()) << r.err;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NE(lines[i].find(cases[i].name + ": not the 766-byte icon layout"), std::string::npos)
            << lines[i];
        EXPECT_NE(lines[i].find(cases[i].reason), std::string::npos) << lines[i];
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
    // The listing shows that the directory was not created and that the icon was not put beside
    // its input instead.
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"a.ktp"}));
}

// Every way of writing, by default and with --sync, keeps the same promises.
class KtpicoWrite : public testing::TestWithParam<bool> {
  protected:
    testing_support::ProcessResult Run(std::vector<std::string> args, const std::filesystem::path& cwd) {
        // The option goes right after the subcommand, so args must hold at least that. Without the
        // parameter the arguments pass unchanged.
        if (GetParam()) args.insert(args.begin() + 1, "--sync");
        return Ktpico(args, cwd);
    }
};

// Bool() gives false and then true; the names make a test appear as, say,
// Modes/KtpicoWrite.ManyFilesInOneRunAreAllConverted/Synced.
INSTANTIATE_TEST_SUITE_P(Modes, KtpicoWrite, testing::Bool(),
                         [](const auto& param) { return param.param ? "Synced" : "Default"; });

TEST_P(KtpicoWrite, NewAndExistingOutputsAreWrittenWholeWithTheUsualMode) {
    TempDir dir;
    WriteBytes(dir / "p.ktp", PackImageFile(RandomGrid(3)));
    WriteBytes(dir / "q.ktp", PackImageFile(RandomGrid(4)));
    // Longer than the 766 bytes of an icon, so overwriting it in place without truncation would
    // leave a tail and fail the comparison.
    WriteBytes(dir / "p.ico", std::vector<std::uint8_t>(5000, 0x55));
    const auto r = Run({"to-ico", "p.ktp", "q.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir / "p.ico"), IconBytes(RandomGrid(3)));
    EXPECT_EQ(ReadBytes(dir / "q.ico"), IconBytes(RandomGrid(4)));
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"p.ico", "p.ktp", "q.ico", "q.ktp"}));
    // Reading the umask means setting it, so it is put back at once. ktpico inherited the same
    // mask, so under 022 its files must have mode 0644; a private temporary renamed into place
    // with 0600 would fail here.
    const mode_t mask = umask(0);
    umask(mask);
    for (const char* name : {"p.ico", "q.ico"}) {
        struct stat st {};
        ASSERT_EQ(stat((dir / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << name; // as a file created in place
    }
}

// A write that cannot be completed leaves what was there and no temporary file behind.
TEST_P(KtpicoWrite, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporary) {
    TempDir dir;
    WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "b.ktp", PackImageFile(RandomGrid(2)));
    std::filesystem::create_directory(dir / "a.ico"); // cannot be replaced by a file
    // With a file inside, the directory cannot be replaced by a plain rename or removed as empty,
    // and its loss would show.
    WriteBytes(dir / "a.ico" / "keep", {1, 2, 3});
    const auto r = Run({"to-ico", "a.ktp", "b.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    const auto lines = Lines(r.err);
    // One line only: b.ktp comes after the failure and must still convert.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find("a.ico: "), std::string::npos) << lines[0];
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a.ico"));
    EXPECT_EQ(ReadBytes(dir / "a.ico" / "keep"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(dir / "b.ico"), IconBytes(RandomGrid(2)));
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"a.ico", "a.ktp", "b.ico", "b.ktp"}));
}

// A full disk mid-run: the earlier file stays, nothing partial appears, and the run goes on.
TEST_P(KtpicoWrite, AFullDiskKeepsTheEarlierFileAndLeavesNothingPartial) {
    TempDir dir;
    // Declared after dir, so it is destroyed first and the file system is unmounted before dir
    // goes.
    testing_support::SmallDisk disk(dir / "disk");
    if (!disk.mounted) GTEST_SKIP() << "mounting a small file system is not allowed here";
    const std::vector<std::uint8_t> earlier(100, 0x77);
    WriteBytes(disk.path / "a.ico", earlier);
    // Filled after a.ico is stored, so the earlier file has its space and a new icon finds none.
    // The inputs lie outside the small disk.
    testing_support::FillUp(disk.path / "fill");
    WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "b.ktp", PackImageFile(RandomGrid(2)));
    const auto r = Run({"to-ico", "-o", "disk", "a.ktp", "b.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    // Both outputs fail, and each is reported: the second is still tried after the first.
    EXPECT_EQ(Lines(r.err).size(), 2u) << r.err;
    EXPECT_NE(r.err.find("a.ico: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(disk.path / "a.ico"), earlier);
    EXPECT_EQ(Entries(disk.path), (std::vector<std::string>{"a.ico", "fill"}));
}

TEST_P(KtpicoWrite, AnOutputThatWouldReplaceItsInputIsRefused) {
    TempDir dir;
    const auto image = PackImageFile(RandomGrid(4));
    // to-ico derives pic.ico from pic.ico, so input and output are one file. The content is a
    // valid image, so only that clash can cause the refusal.
    WriteBytes(dir / "pic.ico", image); // an image file under an icon name
    std::filesystem::create_directory(dir / "out");
    const std::string grid = GridText(RandomGrid(5));
    WriteBytes(dir / "out/grid.ktp", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    const auto r = Run({"to-ico", "pic.ico"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("pic.ico: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir / "pic.ico"), image);
    // Grid text under an image file's name is not overwritten by its own conversion either.
    const auto before = ReadBytes(dir / "out/grid.ktp");
    // Here -o names the output file itself, so the clash comes from the arguments and not from a
    // derived name.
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
    // Index 0 is the subcommand, so the missing file comes after 299 good ones, in the middle of
    // the run. The --sync that Run inserts near the front does not change the order of the files.
    args.insert(args.begin() + 300, "gone.ktp");
    const auto r = Run(args, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    // Every 37th output is compared in full, 30 of them, from f0 to f1073; the count below covers
    // the rest.
    for (unsigned i = 0; i < 1100; i += 37)
        EXPECT_EQ(ReadBytes(dir / ("f" + std::to_string(i) + ".ico")), IconBytes(RandomGrid(i))) << i;
    // 1100 inputs and 1100 icons: nothing for gone.ktp and no temporaries.
    EXPECT_EQ(Entries(dir.path).size(), 2200u);
}

// Stopped in the middle of a batch, ktpico leaves complete outputs and no temporaries.
TEST_P(KtpicoWrite, AnInterruptedBatchLeavesNoTemporaries) {
    TempDir dir;
    std::filesystem::create_directory(dir / "out");
    std::vector<std::string> args{KTPICO_PATH, "to-ico", "-o", (dir / "out").string()};
    if (GetParam()) args.push_back("--sync");
    const auto image = PackImageFile(RandomGrid(8));
    for (int i = 0; i < 4000; ++i) {
        const std::string name = (dir / ("f" + std::to_string(i) + ".ktp")).string();
        WriteBytes(name, image);
        args.push_back(name);
    }
    // The pointers lead into args, which must not change from here on. The array is built before
    // the fork, so the child has nothing to do but execv.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    // 20 ms aims at the middle of the batch, but the timing is not certain, so the check below
    // also accepts a run that finished first.
    usleep(20000);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    const auto icon = IconBytes(RandomGrid(8));
    // However many outputs exist, even none, each must be a complete icon, and none may have the
    // leading dot of a temporary.
    for (const auto& name : Entries(dir / "out")) {
        EXPECT_NE(name[0], '.') << name;
        EXPECT_EQ(ReadBytes(dir / "out" / name), icon) << name;
    }
}

// Without /proc, a kernel that names an unnamed file only through /proc gets the named temporary
// instead; either way the outputs are the same.
TEST(KtpicoConvert, WithoutProcOutputsAreWrittenAlike) {
#if defined(__SANITIZE_ADDRESS__)
    // GTEST_SKIP returns from the test, so nothing below runs in such a build.
    GTEST_SKIP() << "the sanitizer's runtime in ktpico needs /proc";
#endif
    TempDir dir;
    WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "b.ktp", PackImageFile(RandomGrid(2)));
    // An existing b.ico makes the run cover replacing a file as well as creating one.
    WriteBytes(dir / "b.ico", std::vector<std::uint8_t>(10, 1));
    // The empty tmpfs hides /proc only inside the private mount namespace, not for the rest of the
    // system. exec puts ktpico in the shell's place, so the exit code seen here is its own.
    const auto r = testing_support::RunProcess(
        {"/usr/bin/unshare", "--mount", "--", "sh", "-c",
         std::string("mount -t tmpfs none /proc && exec ") + KTPICO_PATH + " to-ico a.ktp b.ktp"},
        dir.path);
    // A failure whose message does not mention ktpico is put down to unshare or mount being
    // refused, and skips the test. One that does mention it goes on to fail below.
    if (r.exitCode != 0 && r.err.find("ktpico") == std::string::npos)
        GTEST_SKIP() << "no private mount namespace here: " << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir / "a.ico"), IconBytes(RandomGrid(1)));
    EXPECT_EQ(ReadBytes(dir / "b.ico"), IconBytes(RandomGrid(2)));
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"a.ico", "a.ktp", "b.ico", "b.ktp"}));
}

} // namespace
