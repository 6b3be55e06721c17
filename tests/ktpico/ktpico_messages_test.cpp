// Messages that say true things: what to-ktp makes of a file in info, the size of a stream that is too
// large, pipes named as inputs, and -o given a file where a directory belongs.
#include "formats/colours.h"
#include "formats/png_codec.h"
#include "icon_fixture.h"
#include "ktpico_run.h"

#include "test_system.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ktpico_test;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Makes a square PNG whose pixels all have index 4 of the screen's colours. Only its side matters
// to the tests here: 32 converts as it is, 48 takes --fit.
std::vector<std::uint8_t> FlatPng(int side) {
    return EncodeIndexedPng(std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side, 4), side, side,
                            ScreenColours);
}

// Pixels are left at full alpha, so none of them is see-through. An icon built from these entries
// is told from another by its sizes alone, which is what decides between "as-is" and "fit".
icon_fixture::Entry FlatEntry(int side) {
    icon_fixture::Entry e{.width = side, .height = side, .bits = 32};
    e.pixels.assign(static_cast<std::size_t>(side) * side, 0xFF0000AA);
    return e;
}

// One input file with what both forms of info must say of it. The values toKtp and ok are compared
// as text with what a Python script prints, so ok is spelt "True" or "False", not as JSON spells
// it.
struct ToKtpCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* toKtp;
    const char* ok;
    const char* line;   // how the text line that says so starts, "" for none
    const char* reason; // a part of the reason on that line
};

// Runs info over all the files twice, once as text and once as JSON, and holds both answers
// against one table. The JSON gives one line per file; the text gives a run of lines per file,
// which the loop has to cut out before it looks for a reason.
TEST(KtpicoMessages, InfoSaysWhatToKtpMakesOfEachFileInTextAndJson) {
    // An icon whose one entry is 16 x 16 with an info header of 12 bytes: no 32 x 32 image, and the one
    // --fit would take cannot be read.
    auto unreadable = icon_fixture::IconFile(1, {FlatEntry(16)});
    // Offset 22 is where the first image of a one-entry icon begins: 6 bytes of header and 16 of
    // directory entry. The byte there is the lowest of the info header's size, so writing it makes
    // that size 12.
    unreadable[22] = 12;
    auto cut = icon_fixture::IconFile(1, {FlatEntry(32)});
    // At 100 bytes the directory of 22 is whole, but the image it points to is cut: 32 x 32 pixels
    // of 32 bits alone take 4096 bytes. That makes the file itself broken (ok is False), unlike
    // bad.ico, where the directory holds and just the entry cannot be read.
    cut.resize(100);
    // Order matters: the loop below takes a file's text to end where the next row's name begins,
    // and matches JSON line i with row i. An empty line field means that no "not converted" line
    // may appear at all, even where toKtp is "no".
    const ToKtpCase cases[] = {
        {"own.ico", IconBytes(RandomGrid(1)), "as-is", "True", "", ""},
        {"deep.ico", icon_fixture::IconFile(1, {FlatEntry(16), FlatEntry(32)}), "as-is", "True", "", ""},
        {"small.ico", icon_fixture::IconFile(1, {FlatEntry(16), FlatEntry(48)}), "fit", "True",
         "not converted as it is: ", "no 32 x 32 image"},
        {"arrow.cur", icon_fixture::IconFile(2, {FlatEntry(32)}), "as-is", "True", "", ""},
        {"p32.png", FlatPng(32), "as-is", "True", "", ""},
        {"p48.png", FlatPng(48), "fit", "True", "not converted as it is: ", "48 x 48; not 32 x 32"},
        {"bad.ico", unreadable, "no", "True",
         "not converted, not even with --fit: ", "info header size is 12"},
        {"p.ktp", PackImageFile(RandomGrid(2)), "no", "True", "", ""}, // to-ico's, not to-ktp's
        {"short.ico", cut, "no", "False", "", ""},
    };
    TempDir dir;
    std::vector<std::string> args{"info"};
    for (const ToKtpCase& c : cases) {
        WriteBytes(dir / c.name, c.bytes);
        args.push_back(c.name);
    }
    const auto text = Ktpico(args, dir.path);
    std::string script =
        "import json, sys\nfor f in json.load(sys.stdin): print(f['file'], f['to_ktp'], f['ok'])\n";
    std::vector<std::string> names;
    for (const ToKtpCase& c : cases) names.push_back(c.name);
    const auto json = InfoJsonReadBy(script, names, dir.path);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto jsonLines = Lines(json.out);
    // Stops the test on a wrong count, since the loop indexes these lines by row and would
    // otherwise read past their end.
    ASSERT_EQ(jsonLines.size(), std::size(cases)) << json.out;
    const auto textLines = Lines(text.out);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ToKtpCase& c = cases[i];
        EXPECT_EQ(jsonLines[i], std::string(c.name) + " " + c.toKtp + " " + c.ok);
        // The file's lines run from its own first line to the next file's.
        const auto first = std::find_if(textLines.begin(), textLines.end(), [&](const std::string& l) {
            return l.starts_with(std::string(c.name) + ": ");
        });
        ASSERT_NE(first, textLines.end()) << c.name << "\n" << text.out;
        // The last file has no follower, so its lines run to the end of the output.
        const auto end = i + 1 < std::size(cases)
                             ? std::find_if(first + 1, textLines.end(),
                                            [&](const std::string& l) {
                                                return l.starts_with(std::string(cases[i + 1].name) + ": ");
                                            })
                             : textLines.end();
        // With an empty line and reason this is true of whatever line comes first, so it tells
        // nothing for such rows; they are judged by saysAny instead.
        const bool says = std::any_of(first, end, [&](const std::string& l) {
            return l.starts_with(c.line) && l.find(c.reason) != std::string::npos;
        });
        // The shorter prefix covers both wordings, "not converted as it is: " and "not converted,
        // not even with --fit: ".
        const bool saysAny =
            std::any_of(first, end, [](const std::string& l) { return l.starts_with("not converted"); });
        if (*c.line != '\0') {
            EXPECT_TRUE(says) << c.name << "\n" << text.out;
        } else {
            EXPECT_FALSE(saysAny) << c.name << "\n" << text.out;
        }
    }
}

// A stream is given by its head and its full length, so that one of 32 MiB and more needs no such
// buffer in the test. For info the expected text is looked for on standard output, and for the
// other commands on standard error.
struct StreamCase {
    const char* label;
    std::vector<std::uint8_t> head; // the stream's first bytes; zeros follow up to its length
    const char* command;
    std::uint64_t length;
    const char* expected; // the line on standard error, "" when it goes well
};

// Each stream goes in through a pipe, which has no length to ask for. One byte too many and
// 100,000 too many must therefore give the same words, "more than 33,554,432", and no exact size.
TEST(KtpicoMessages, AStreamTooLargeIsMoreThanTheLimitNotTheLimitPlusOne) {
    // 32 x 1,048,576 = 33,554,432, the number the messages print. The limit itself is still
    // allowed: the last row has exactly that many bytes and must not be called too large.
    const std::uint64_t limit = 32u << 20;
    const std::vector<std::uint8_t> icon = icon_fixture::IconFile(1, {FlatEntry(32)});
    const std::vector<std::uint8_t> png = FlatPng(32);
    const StreamCase cases[] = {
        {"icon", icon, "to-ktp", limit + 1, "ktpico: -: has more than 33,554,432 bytes: more than an icon\n"},
        {"icon far past", icon, "to-ktp", limit + 100000,
         "ktpico: -: has more than 33,554,432 bytes: more than an icon\n"},
        {"png", png, "to-png", limit + 1,
         "ktpico: -: has more than 33,554,432 bytes: more than this reader takes\n"},
        {"info", icon, "info", limit + 1, "has more than 33,554,432 bytes: more than ktpico reads"},
        {"at the limit", icon, "info", limit, ""},
    };
    for (const StreamCase& c : cases) {
        TempDir dir;
        {
            // The inner scope closes the file, so the head is written out before resize_file
            // extends it with zeros. Bytes still held in the stream's buffer would otherwise reach
            // the file after its length was set.
            std::ofstream out(dir / "stream", std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.head.data()),
                      static_cast<std::streamsize>(c.head.size()));
        }
        std::filesystem::resize_file(dir / "stream", c.length);
        // Going through cat makes standard input a pipe; with a plain redirection it would be a
        // regular file, whose length can be looked up. The shell returns the status of the
        // pipeline's last command, which is ktpico's.
        const auto r = RunProcess(
            {"/bin/sh", "-c", std::string("cat stream | ") + KTPICO_PATH + " " + c.command + " -"}, dir.path);
        if (std::string(c.command) == "info") {
            // info says it on standard output, after the name.
            if (*c.expected != '\0') {
                EXPECT_EQ(r.out, std::string("-: ") + c.expected + "\n") << c.label;
                EXPECT_EQ(r.exitCode, 1) << c.label;
            } else {
                EXPECT_EQ(r.out.find("more than"), std::string::npos) << c.label << ": " << r.out;
            }
            continue;
        }
        // Rows that get here are all refusals, so the status is 1 without regard to the expected
        // text. A row where to-ktp or to-png succeeds would need a branch of its own.
        EXPECT_EQ(r.err, c.expected) << c.label;
        EXPECT_EQ(r.exitCode, 1) << c.label;
    }
}

// The counterpart of the stream test: a regular file's length can be known, so the message gives
// it exactly and puts the limit in brackets.
TEST(KtpicoMessages, AFileTooLargeStillSaysItsOwnLength) {
    TempDir dir;
    {
        std::ofstream out(dir / "big.ico", std::ios::binary);
        const auto icon = icon_fixture::IconFile(1, {FlatEntry(32)});
        out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    }
    // 33,554,432 + 5 = 33,554,437, the length the message must show. The file has to be closed by
    // now, as the scope above sees to.
    std::filesystem::resize_file(dir / "big.ico", (32 << 20) + 5);
    const auto r = Ktpico({"to-ktp", "big.ico"}, dir.path);
    EXPECT_EQ(r.err, "ktpico: big.ico: has 33,554,437 bytes: more than an icon (at most 33,554,432)\n");
}

// A pipe reached by a path is not a regular file, yet it has to be read to its end like standard
// input, and get the "more than" wording when it is too large.
TEST(KtpicoMessages, APipeNamedAsAnInputIsReadAsStandardInputIs) {
    TempDir dir;
    const PixelGrid grid = RandomGrid(7);
    WriteBytes(dir / "X.KTP", PackImageFile(grid));
    if (!testing_support::MakeFifo(dir / "fifo")) GTEST_SKIP() << "no named pipes here";
    const std::string k = KTPICO_PATH;
    // Opening a named pipe for writing waits for a reader, so the writers run in the background;
    // in the foreground the shell would never get as far as starting ktpico. Their standard error
    // is dropped to keep it out of the text compared below. The large stream is 40,000,000 bytes,
    // about 6.4 million over the limit.
    const struct {
        const char* label;
        std::string shell;
        std::string out;
        std::string err;
    } cases[] = {
        {"process substitution", k + " show <(cat X.KTP)", GridText(grid), ""},
        {"named pipe", "(timeout 10 cat X.KTP > fifo 2>/dev/null &); " + k + " show fifo", GridText(grid),
         ""},
        {"too large", "(timeout 10 head -c 40000000 /dev/zero > fifo 2>/dev/null &); " + k + " info fifo",
         "fifo: has more than 33,554,432 bytes: more than ktpico reads\n", ""},
    };
    for (const auto& c : cases) {
        // Needs bash, as process substitution, <(...), is not part of the plain POSIX shell.
        const auto r = RunProcess({"/bin/bash", "-c", c.shell}, dir.path);
        EXPECT_EQ(r.out, c.out) << c.label;
        EXPECT_EQ(r.err, c.err) << c.label;
    }
}

// Two kinds of refusal are told apart: a name that is a file, or ends like one, is a wrong use of
// the option (status 2, with the hint about --help), while a plain name that is not there is a
// failed run (status 1).
TEST(KtpicoMessages, OutputGivenAFileWhereADirectoryBelongsSaysWhatItTakes) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"to-ico", "a.ktp", "-o", "A.ICO"},
         2,
         "ktpico: -o takes a directory; the output names follow the inputs\nTry 'ktpico --help' for more "
         "information.\n"},
        {{"to-ktp", "a.ico", "-o", "out.ktp"},
         2,
         "ktpico: -o takes a directory; the output names follow the inputs\nTry 'ktpico --help' for more "
         "information.\n"},
        {{"to-png", "a.ktp", "-o", "a.ktp"},
         2, // a file that is there, of any name
         "ktpico: -o takes a directory; the output names follow the inputs\nTry 'ktpico --help' for more "
         "information.\n"},
        {{"to-ico", "a.ktp", "-o", "nowhere"},
         1,
         "ktpico: nowhere: the output directory does not exist or is not a directory\n"},
    };
    // A fresh directory for each row, so that the listing at the end shows what this run alone
    // left behind.
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(8)));
        WriteBytes(dir / "a.ico", IconBytes(RandomGrid(8)));
        const auto r = Ktpico(c.args, dir.path);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
        // Just the two inputs may remain: a refused run neither writes an output nor creates the
        // directory it was given.
        EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"a.ico", "a.ktp"})) << c.args.back();
    }
}

// File names are quoted for JSON whatever they hold: a quote, a backslash and control characters
// come back from a JSON reader as they were.
TEST(KtpicoMessages, InfoJsonQuotesEveryFileName) {
    const std::vector<std::string> names = {"plain.ktp",     "quo\"te.ktp",    "back\\slash.ktp",
                                            "tab\there.ktp", "two\\\\\"x.ktp", "bell\x07.ktp"};
    TempDir dir;
    for (const std::string& name : names) WriteBytes(dir / name, PackImageFile(RandomGrid(4)));
    // Printing the repr keeps each name on one line and makes control characters visible, so a tab
    // or a bell can be compared as text.
    const char* script = "import json, sys\n"
                         "for f in json.load(sys.stdin): print(repr(f['file']))\n";
    const auto json = InfoJsonReadBy(script, names, dir.path);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // Backslashes double twice here, once by repr and once by the C++ literal: the two in the name
    // are four in the output and eight in this source.
    EXPECT_EQ(json.out, "'plain.ktp'\n"
                        "'quo\"te.ktp'\n"
                        "'back\\\\slash.ktp'\n"
                        "'tab\\there.ktp'\n"
                        "'two\\\\\\\\\"x.ktp'\n"
                        "'bell\\x07.ktp'\n");
}

// An image file fits its size words when it holds their pixels, with or without the two trailing bytes
// the graphics library writes; one byte fewer does not.
TEST(KtpicoMessages, InfoJsonSaysWhetherAnImageFileFitsItsSizeWords) {
    TempDir dir;
    const auto whole = PackImageFile(RandomGrid(5));
    std::vector<std::string> names;
    // The size words take 4 bytes and 32 x 32 pixels at two to a byte take 512, so 516 is the
    // least that fits. The whole file has 518; resize cuts it below that and pads it with zeros
    // above, and 600 shows that a longer tail does no harm.
    for (const std::size_t size : {515, 516, 517, 518, 600}) {
        auto bytes = whole;
        bytes.resize(size, 0);
        names.push_back(std::to_string(size) + ".ktp");
        WriteBytes(dir / names.back(), bytes);
    }
    const char* script = "import json, sys\n"
                         "for f in json.load(sys.stdin): print(f['file'], f['fits'], f['ok'])\n";
    const auto json = InfoJsonReadBy(script, names, dir.path);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out, "515.ktp False False\n"
                        "516.ktp True True\n"
                        "517.ktp True True\n"
                        "518.ktp True True\n"
                        "600.ktp True True\n");
}

// Files of other kinds, made by an outside converter from one PNG (or written out, for markup and
// text), are named by their bytes wherever ktpico meets them, with what it reads instead, and never
// as an image file of tens of thousands of pixels with size words that need more bytes than they have.
TEST(KtpicoMessages, OtherKindsOfFileAreNamedByTheirBytes) {
    TempDir dir;
    // The picture's content plays no part, as the files are told apart by their format. The
    // converter picks the format to write from the extension of the output name.
    WriteBytes(dir / "src.png", EncodeRgbaPng({8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200)}));
    const struct {
        const char* file;
        const char* key;
        const char* name;
    } cases[] = {
        {"photo.jpg", "jpeg", "a JPEG"},       {"anim.gif", "gif", "a GIF"},
        {"paint.bmp", "bmp", "a BMP"},         {"web.webp", "webp", "a WebP picture"},
        {"scan.tiff", "tiff", "a TIFF"},       {"old.xpm", "xpm", "an XPM picture"},
        {"logo.svg", "svg", "an SVG drawing"}, {"notes.txt", "text", "text, not a picture"},
    };
    std::vector<std::string> names;
    for (const auto& c : cases) {
        const std::string file = c.file;
        // It opens with an XML declaration on purpose to be met: the answer must still be "svg",
        // although "xml" is a format of its own in info's JSON.
        if (file == "logo.svg")
            std::ofstream(dir / file) << "<?xml version=\"1.0\"?>\n<svg width=\"32\" height=\"32\"/>\n";
        else if (file == "notes.txt")
            std::ofstream(dir / file) << "hello\n";
        else
            ASSERT_EQ(RunProcess({"/usr/bin/convert", "src.png", file}, dir.path).exitCode, 0) << file;
        names.push_back(file);
    }
    const auto info = Ktpico(
        [&] {
            std::vector<std::string> args = {"info"};
            args.insert(args.end(), names.begin(), names.end());
            return args;
        }(),
        dir.path);
    EXPECT_EQ(info.exitCode, 1) << "none is a picture ktpico reads";
    const auto lines = Lines(info.out);
    // One line per file and no more: this both rules out an extra "not converted" line and lets
    // line i be checked against row i.
    ASSERT_EQ(lines.size(), std::size(cases)) << info.out;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the line begins with this text.
        EXPECT_EQ(lines[i].rfind(std::string(cases[i].file) + ": " + cases[i].name +
                                     "; only PNGs, icons, "
                                     "cursors and image files (.ktp) are read",
                                 0),
                  0u)
            << lines[i];
        EXPECT_EQ(lines[i].find("size words"), std::string::npos) << lines[i];
    }
    const char* script =
        "import json, sys\n"
        "for f in json.load(sys.stdin): print(f['kind'], f['format'], f['to_ktp'], f['ok'])\n";
    const auto json = InfoJsonReadBy(script, names, dir.path);
    std::string expected;
    for (const auto& c : cases) expected += std::string("other ") + c.key + " no False\n";
    EXPECT_EQ(json.out, expected) << json.err;
    for (const auto& c : cases)
        for (const std::vector<std::string>& command :
             std::vector<std::vector<std::string>>{{"to-ktp", c.file, "-o", "out"},
                                                   {"to-ico", c.file, "-o", "out"},
                                                   {"from-png", c.file, "-o", "OUT.KTP"},
                                                   {"show", c.file}}) {
            // The directory has to be there before the run, or to-ktp and to-ico could fail over
            // the output directory instead of the input. Repeating the call for each command is
            // harmless when it already exists.
            std::filesystem::create_directories(dir / "out");
            const auto r = Ktpico(command, dir.path);
            EXPECT_EQ(r.exitCode, 1) << command[0] << " " << c.file;
            // Compared only as far as "only PNGs", so the commands may differ in how they go on
            // about what they read.
            EXPECT_EQ(
                r.err.rfind(std::string("ktpico: ") + c.file + ": this is " + c.name + "; only PNGs", 0), 0u)
                << command[0] << ": " << r.err;
        }
}

} // namespace

namespace {

// The JSON text itself, as a script that greps it would see: a file name is written as it is, but for
// a quote, a backslash and the control characters below 32, which are escaped; a space, DEL and UTF-8
// stay as they are.
TEST(KtpicoMessages, InfoJsonWritesEachFileNameAsItIsButForWhatJsonEscapes) {
    const struct {
        std::string name;
        std::string quoted;
    } cases[] = {
        {"two words.ktp", "\"two words.ktp\""},      {" lead.ktp", "\" lead.ktp\""},
        {"quo\"te.ktp", "\"quo\\\"te.ktp\""},        {"back\\slash.ktp", "\"back\\\\slash.ktp\""},
        {"tab\there.ktp", "\"tab\\u0009here.ktp\""}, {"one\x01.ktp", "\"one\\u0001.ktp\""},
        {"unit\x1F.ktp", "\"unit\\u001F.ktp\""},     {"del\x7F.ktp", "\"del\x7F.ktp\""},
        {"caf\xC3\xA9.ktp", "\"caf\xC3\xA9.ktp\""},  {"bang!~.ktp", "\"bang!~.ktp\""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteBytes(dir / c.name, PackImageFile(RandomGrid(4)));
        const auto r = Ktpico({"info", "--json", c.name}, dir.path);
        EXPECT_EQ(r.exitCode, 0) << c.quoted << r.err;
        // Compares from the first byte of the output, so the indent, the spacing and the order of
        // "file" before "bytes" are held fixed as well. 518 is the size of a packed 32 x 32 image.
        EXPECT_EQ(r.out.rfind("[\n  {\"file\": " + c.quoted + ", \"bytes\": 518, ", 0), 0u)
            << c.quoted << "\n"
            << r.out;
    }
}

// Only a 32 x 32 image file converts: one that is 32 on one side only is said not to, as one of any
// other size is.
TEST(KtpicoMessages, InfoSaysAnImageFileThatIsNot32By32IsNotConverted) {
    const struct {
        int width, height;
        bool converts;
    } cases[] = {{32, 32, true},  {32, 16, false}, {16, 32, false}, {31, 32, false},
                 {32, 33, false}, {33, 33, false}, {1, 1, false}};
    const std::string refusal = "not 32 x 32: ktpico does not convert it";
    TempDir dir;
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".ktp";
        std::vector<std::uint8_t> bytes(ImageBufferBytes(c.width, c.height), 0);
        // A size word holds the side less one, low byte first: 32 is stored as 31 and 1 as 0.
        // Setting the low byte alone is enough for sides up to 256, as the buffer starts out as
        // zeros.
        bytes[0] = static_cast<std::uint8_t>(c.width - 1);
        bytes[2] = static_cast<std::uint8_t>(c.height - 1);
        WriteBytes(dir / name, bytes);
        const auto text = Ktpico({"info", name}, dir.path);
        // Being the wrong size for conversion is not an error to info: the file fits its size
        // words, so the status stays 0 in every row.
        EXPECT_EQ(text.exitCode, 0) << name << text.err;
        // Checks both directions at once: the sentence must be there for the sizes that do not
        // convert and absent for 32 x 32.
        EXPECT_EQ(text.out.find(refusal) != std::string::npos, !c.converts) << name << "\n" << text.out;
    }
}

} // namespace
