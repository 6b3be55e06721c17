// Batches on all cores, names that would collide, the wrong command, standard output, info.
#include "formats/png_codec.h"
#include "icon_fixture.h"
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A true-colour icon of a random picture in the screen colours, with a 16 x 16 entry before it.
std::vector<std::uint8_t> DeepIcon(unsigned seed) {
    // The same seed must give the same grid, because tests build the expected file by calling
    // RandomGrid again with it.
    const PixelGrid grid = RandomGrid(seed);
    icon_fixture::Entry small{.width = 16, .height = 16, .bits = 32};
    // The small entry is plain opaque green, unlike the grid, and comes first in the file. A
    // conversion that simply took the first entry would therefore not match the expected picture.
    small.pixels.assign(16 * 16, 0xFF00FF00);
    icon_fixture::Entry deep{.bits = 32};
    for (const auto& row : grid)
        for (const auto v : row) {
            const Rgb c = ScreenColours[v];
            // Packs the screen colour as 0xAARRGGBB with full alpha, the form the fixture wants
            // for 32 bits. As these are exact screen colours, converting back should give the very
            // indices of the grid.
            deep.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
                                  static_cast<std::uint32_t>(c.g) << 8 | c.b);
        }
    return icon_fixture::IconFile(1, {small, deep});
}

// The inputs cycle through three kinds: icons in the programs' own layout, true-colour icons, and
// a third group in which multiples of 7 are 40 bytes of 1 that no reader can take. Those broken
// ones are 14, 35, 56 and so on in steps of 21 up to 287, which makes 14 refused and 286
// converted.
TEST(KtpicoBatch, AParallelBatchGivesTheSameFilesAndLinesAsOneJob) {
    TempDir dir;
    std::filesystem::create_directory(dir / "one");
    std::filesystem::create_directory(dir / "all");
    std::vector<std::string> names;
    for (unsigned i = 0; i < 300; ++i) {
        const std::string name = "f" + std::to_string(i) + ".ico";
        if (i % 3 == 0)
            WriteBytes(dir / name, IconBytes(RandomGrid(i)));
        else if (i % 3 == 1)
            WriteBytes(dir / name, DeepIcon(i));
        else
            WriteBytes(dir / name, i % 7 == 0 ? std::vector<std::uint8_t>(40, 1) : DeepIcon(i));
        names.push_back(name);
    }
    // Both runs read the same inputs and differ only in the number of jobs and the output
    // directory, so any difference between the results comes from the jobs.
    auto run = [&](const std::string& jobs, const std::string& out) {
        std::vector<std::string> args{"to-ktp", "-j", jobs, "-o", out};
        args.insert(args.end(), names.begin(), names.end());
        return Ktpico(args, dir.path);
    };
    const auto one = run("1", "one");
    const auto all = run("8", "all");
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(all.exitCode, 1);
    // Comparing the whole error text also fixes the order of the refusals: they must come out
    // alike whichever thread finishes first.
    EXPECT_EQ(one.err, all.err);
    EXPECT_EQ(Lines(all.err).back(), "300 files: 286 converted, 14 refused");
    // ASSERT, because the loop below reads every name from both directories and makes sense only
    // if the two lists agree.
    ASSERT_EQ(Entries(dir / "one"), Entries(dir / "all"));
    for (const auto& name : Entries(dir / "one"))
        EXPECT_EQ(ReadBytes(dir / "one" / name), ReadBytes(dir / "all" / name));
    // Equal runs could still be equally wrong, so every tenth file is also held against the grid
    // it was made from. Of these numbers only 140 is a broken input, and it has no output to read.
    for (unsigned i = 0; i < 300; i += 10) {
        if (i % 3 == 2 && i % 7 == 0) continue; // the broken ones
        EXPECT_EQ(ReadBytes(dir / "all" / ("f" + std::to_string(i) + ".ktp")), PackImageFile(RandomGrid(i)))
            << i;
    }
}

// Dithering is the same work on any thread: pictures of many colours (gradients, each its own) give the
// same files on one job as on eight, and are dithered (not the plain nearest colours).
TEST(KtpicoBatch, ADitheredBatchIsTheSameOnOneJobAndOnEight) {
    TempDir dir;
    for (const char* sub : {"one", "all", "plain"}) std::filesystem::create_directory(dir / sub);
    std::vector<std::string> names;
    for (unsigned i = 0; i < 40; ++i) {
        icon_fixture::Entry e{.bits = 32};
        // Red grows with x, green with y and blue with their product, and i shifts red and blue,
        // so each file has its own gradient. The mask with 255 wraps each channel and keeps it
        // from running into the next one.
        for (unsigned y = 0; y < 32; ++y)
            for (unsigned x = 0; x < 32; ++x)
                e.pixels.push_back(0xFF000000u | ((x * 8 + i * 5) & 255) << 16 | ((y * 8) & 255) << 8 |
                                   ((x * y + i * 17) & 255));
        const std::string name = "g" + std::to_string(i) + ".ico";
        WriteBytes(dir / name, icon_fixture::IconFile(1, {e}));
        names.push_back(name);
    }
    // Takes the arguments by value, so the names are appended to a copy. The exit code must be 0
    // here: none of these inputs is broken.
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), names.begin(), names.end());
        EXPECT_EQ(Ktpico(args, dir.path).exitCode, 0);
    };
    run({"to-ktp", "--dither", "-j", "1", "-o", "one"});
    run({"to-ktp", "--dither", "-j", "8", "-o", "all"});
    // The same pictures without --dither. Each dithered file must differ from its plain one;
    // otherwise the option could do nothing and the comparison of one job with eight would still
    // pass.
    run({"to-ktp", "-o", "plain"});
    for (const auto& name : Entries(dir / "one")) {
        EXPECT_EQ(ReadBytes(dir / "one" / name), ReadBytes(dir / "all" / name)) << name;
        EXPECT_NE(ReadBytes(dir / "one" / name), ReadBytes(dir / "plain" / name)) << name;
    }
    // The loop runs over what it finds, so an empty directory would pass it. The count makes sure
    // that all 40 files were compared.
    EXPECT_EQ(Entries(dir / "one").size(), 40u);
}

// Today's run must not replace what an earlier input of the same run wrote.
TEST(KtpicoBatch, TwoInputsThatWouldWriteOneOutputNeverReplaceEachOther) {
    TempDir dir;
    std::filesystem::create_directory(dir / "a");
    std::filesystem::create_directory(dir / "b");
    std::filesystem::create_directory(dir / "same");
    WriteBytes(dir / "a/X.KTP", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "b/X.KTP", PackImageFile(RandomGrid(2)));
    // With one output directory for both, the two inputs lead to same/X.ICO. The first on the
    // command line keeps the name and the second is refused, which the picture read below
    // confirms: it is grid 1, not grid 2.
    const auto r = Ktpico({"to-ico", "a/X.KTP", "b/X.KTP", "-o", "same"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err),
              (std::vector<std::string>{
                  "ktpico: b/X.KTP: its output same/X.ICO is also the output of a/X.KTP: not replaced",
                  "2 files: 1 converted, 1 refused"}));
    EXPECT_EQ(ReadBytes(dir / "same/X.ICO"), IconBytes(RandomGrid(1)));
}

// The output's name: the input's stem with the extension in the case of the input's own (or of the
// stem where there is none); a name that starts with its only dot has no extension. Two spellings of
// one output are one output.
TEST(KtpicoBatch, OutputNamesAndOneOutputSpelledTwice) {
    // One run of to-ico without -o, so that outputs land beside their inputs: the files given, the
    // outputs expected, and the exact lines on standard error.
    struct Case {
        std::vector<std::string> inputs;
        std::vector<std::string> written;
        std::vector<std::string> err;
    };
    // A hidden output is no name the programs list, and the batch says so.
    const std::string unlisted =
        "ktpico: warning: the programs would not list 1 of the outputs (DOS holds only "
        "8.3 names, case ignored); --dos-names gives every output a name they list";
    // ".PIC" is all stem, so .ICO is added to it in upper case, while the mixed case of "P.Ktp"
    // gives a lower-case .ico. In the last case the message keeps the spelling a/./X.ICO, yet it
    // is recognised as a/X.ICO. The summary line is expected only where there are two inputs.
    const std::vector<Case> cases = {
        {{".PIC"}, {".PIC.ICO"}, {unlisted}},
        {{".pic"}, {".pic.ico"}, {unlisted}},
        {{"P.Ktp"}, {"P.ico"}, {}},
        {{"a/X.KTP", "a/./X.KTP"},
         {"a/X.ICO"},
         {"ktpico: a/./X.KTP: its output a/./X.ICO is also the output of a/X.KTP: not replaced",
          "2 files: 1 converted, 1 refused"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir / "a");
        for (const auto& input : c.inputs) WriteBytes(dir / input, PackImageFile(RandomGrid(4)));
        std::vector<std::string> args{"to-ico"};
        args.insert(args.end(), c.inputs.begin(), c.inputs.end());
        const auto r = Ktpico(args, dir.path);
        // The only case with two inputs is the one with a refusal, so the number of inputs also
        // decides the exit code.
        EXPECT_EQ(r.exitCode, c.inputs.size() == 1 ? 0 : 1) << c.inputs[0];
        EXPECT_EQ(Lines(r.err), c.err) << c.inputs[0];
        for (const auto& name : c.written) EXPECT_EQ(ReadBytes(dir / name), IconBytes(RandomGrid(4))) << name;
        std::size_t files = 0;
        // The iterator does not descend, so the directory "a" is listed by itself, and the test
        // for regular files keeps it from being counted as one.
        for (const auto& sub : {dir.path, dir / "a"})
            for (const auto& e : std::filesystem::directory_iterator(sub)) files += e.is_regular_file();
        // The two inputs of the last case are one file on disk, so they count once: 1 + 1 = 2
        // files. A total that is too high shows an output or a leftover that no line mentioned.
        EXPECT_EQ(files, (c.inputs.size() == 2 ? 1 : c.inputs.size()) + c.written.size()) << c.inputs[0];
    }
}

TEST(KtpicoBatch, APictureGivenToTheWrongCommandIsPointedToTheRightOne) {
    TempDir dir;
    WriteBytes(dir / "p.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "i.ico", IconBytes(RandomGrid(2)));
    auto cursor = IconBytes(RandomGrid(3));
    // Byte 2 is the low byte of the type word in the file's header, 1 for an icon and 2 for a
    // cursor. Nothing else changes, so only that word tells the two apart.
    cursor[2] = 2;
    WriteBytes(dir / "c.cur", cursor);
    WriteBytes(dir / "g.png", EncodeIndexedPng(std::vector<std::uint8_t>(32 * 32, 1), 32, 32, ScreenColours));
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        // A file of the kind the command writes is copied, but not onto itself.
        {{"to-ico", "i.ico"},
         "ktpico: i.ico: this is an icon; to-ktp converts icons, and to-ico copies one only under a new name "
         "(--dos-names or -o DIR)"},
        {{"to-ico", "c.cur"}, "ktpico: c.cur: this is a cursor; to-ktp converts cursors"},
        {{"to-ico", "g.png"}, "ktpico: g.png: this is a PNG; from-png converts PNGs"},
        {{"to-ktp", "p.ktp"},
         "ktpico: p.ktp: this is an image file; to-ico converts image files, and to-ktp copies one only "
         "under a "
         "new name (--dos-names or -o DIR)"},
        {{"from-png", "i.ico", "-o", "x.ktp"}, "ktpico: i.ico: this is an icon; to-ktp converts icons"},
    };
    for (const auto& c : cases) {
        const auto r = Ktpico(c.args, dir.path);
        EXPECT_EQ(r.exitCode, 1) << c.line;
        // The whole error text is compared, so a single refused input gives its one line and no
        // summary after it.
        EXPECT_EQ(r.err, c.line + "\n");
    }
    // Only the four inputs may be left: a refused command must not leave an output behind, not
    // even the x.ktp named with -o.
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"c.cur", "g.png", "i.ico", "p.ktp"}));
}

TEST(KtpicoBatch, AFailedWriteOnStandardOutputIsAnError) {
    TempDir dir;
    WriteBytes(dir / "p.ktp", PackImageFile(RandomGrid(1)));
    for (const std::string command :
         {"--help", "--version", "show p.ktp", "info p.ktp", "to-png - < p.ktp"}) {
        // On Linux every write to /dev/full fails as if the disk were full. The shell is there for
        // the redirections, also the one that feeds p.ktp to "to-png -". Output that is buffered
        // may fail only when it is flushed, so even the short text of --version is worth a case.
        const auto r = RunProcess(
            {"/bin/sh", "-c", std::string(KTPICO_PATH) + " " + command + " > /dev/full"}, dir.path);
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_NE(r.err.find("standard output"), std::string::npos) << command << ": " << r.err;
    }
}

TEST(KtpicoBatch, InfoSaysWhatEachFileIsForPeopleAndScripts) {
    TempDir dir;
    WriteBytes(dir / "p.ktp", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "deep.ico", DeepIcon(2));
    WriteBytes(dir / "own.ico", IconBytes(RandomGrid(3)));
    auto cut = DeepIcon(4);
    // The entries of this file are 1,128 and 4,264 bytes after a directory of 38, so 5,430 in all.
    // Cutting at 1,500 leaves the first whole, as it ends at 1,166, and breaks off inside the
    // second; the message must therefore name entry 2.
    cut.resize(1500);
    WriteBytes(dir / "cut.ico", cut);
    // One broken file makes the exit code 1, but the three before it must still be described in
    // full, in the order given.
    const auto r = Ktpico({"info", "p.ktp", "deep.ico", "own.ico", "cut.ico"}, dir.path);
    EXPECT_EQ(r.exitCode, 1); // one is broken
    EXPECT_EQ(
        Lines(r.out),
        (std::vector<std::string>{
            "p.ktp: an image file of 32 x 32 (size words 31, 31), 518 bytes: fits its size words",
            "deep.ico: an icon with 2 images", "  entry 1: 16 x 16 32-bit bitmap, 1,128 bytes at offset 38",
            "  entry 2: 32 x 32 32-bit bitmap, 4,264 bytes at offset 1,166",
            "own.ico: an icon with 1 image, in the 766-byte layout the programs write",
            "  entry 1: 32 x 32 4-bit bitmap, 16 palette colours, 744 bytes at offset 22",
            "cut.ico: an icon, broken: entry 2 says 4,264 bytes at offset 1,166, but the file "
            "ends at 1,500"}));
    // Python's own parser reads the JSON, so the output has to be valid and not merely look right.
    // The indices follow the order of the files: d[1] is deep.ico, whose second entry has 32 bits,
    // and d[3] is cut.ico with its error.
    const char* script = "import json, sys\n"
                         "d = json.load(sys.stdin)\n"
                         "print(len(d), d[0]['kind'], d[0]['fits'], d[1]['kind'], len(d[1]['entries']),\n"
                         "      d[1]['entries'][1]['bits'], d[3]['ok'], d[3]['error'])\n";
    const auto j = InfoJsonReadBy(script, {"p.ktp", "deep.ico", "own.ico", "cut.ico"}, dir.path);
    EXPECT_EQ(j.exitCode, 0) << j.err;
    EXPECT_EQ(j.out,
              "4 image True icon 2 32 False entry 2 says 4,264 bytes at offset 1,166, but the file ends at "
              "1,500\n");
}

} // namespace

namespace {

// -o DIR names the outputs DIR/NAME in every line that names them, whether DIR was given with a
// closing slash or not.
TEST(KtpicoBatch, AnOutputDirectoryGivenWithOrWithoutItsSlashNamesOutputsAlike) {
    // A leading "./" stays in the name as it was typed, while a closing slash is not doubled:
    // "out/" must give out/X.ICO, not out//X.ICO.
    const struct {
        std::string outDir;
        std::string output; // as the lines name it
    } cases[] = {
        {"out", "out/X.ICO"}, {"out/", "out/X.ICO"}, {"./out/", "./out/X.ICO"}, {"./out", "./out/X.ICO"}};
    for (const auto& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir / "a");
        std::filesystem::create_directories(dir / "out");
        WriteBytes(dir / "X.KTP", PackImageFile(RandomGrid(6)));
        WriteBytes(dir / "a/X.KTP", PackImageFile(RandomGrid(7)));
        // The clash is made on purpose, since the refusal is a line that names the output. Both
        // inputs are called X.KTP, and the second comes from "a", so the two meet in the output
        // directory.
        const auto r = Ktpico({"to-ico", "X.KTP", "a/X.KTP", "-o", c.outDir}, dir.path);
        EXPECT_EQ(r.exitCode, 1) << c.outDir;
        EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"ktpico: a/X.KTP: its output " + c.output +
                                                              " is also the output of X.KTP: not replaced",
                                                          "2 files: 1 converted, 1 refused"}))
            << c.outDir;
        EXPECT_EQ(ReadBytes(dir / "out/X.ICO"), IconBytes(RandomGrid(6))) << c.outDir;
        // A renamed output is said with its input, under the same name.
        WriteBytes(dir / "a/x.ktp", PackImageFile(RandomGrid(8)));
        // The lower-case x.ktp becomes X.ICO under --dos-names, so there is a renaming to report.
        // The first run's X.ICO is already there, and this run is still expected to succeed under
        // that name: the refusal above concerns two inputs of one run.
        const auto renamed = Ktpico({"to-ico", "--dos-names", "a/x.ktp", "-o", c.outDir}, dir.path);
        EXPECT_EQ(renamed.exitCode, 0) << c.outDir << renamed.err;
        // Both streams are searched together, so the test holds the wording of the line and not
        // where it is printed.
        EXPECT_NE((renamed.out + renamed.err).find("a/x.ktp -> " + c.output), std::string::npos)
            << c.outDir << "\n"
            << renamed.out << renamed.err;
    }
}

} // namespace
