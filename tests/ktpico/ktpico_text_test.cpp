/*
 * Checks ktpico's grid text in both directions, along with its help, version and usage errors. A
 * test fills a temporary directory through the helpers, calls Ktpico with an argument list and
 * that directory, then compares the exit code, the two output streams and the files left behind.
 * The expected bytes come from PackImageFile, IconBytes and GridText applied to the same grid, so
 * the tool is held to what those helpers produce. Exit code 1 stands for input that cannot be read
 * or parsed, 2 for a command line that is refused.
 */
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

namespace {

TEST(KtpicoText, ShowPrintsTheGridOfImageAndIconFiles) {
    TempDir dir;
    const PixelGrid grid = RandomGrid(21);
    WriteBytes(dir / "p.ktp", PackImageFile(grid));
    WriteBytes(dir / "P.ICO", IconBytes(grid));
    for (const char* name : {"p.ktp", "P.ICO"}) {
        const auto r = Ktpico({"show", name}, dir.path);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, GridText(grid)) << name;
    }
}

TEST(KtpicoText, ShowRowZeroIsTheTopRow) {
    TempDir dir;
    PixelGrid grid{};
    grid[0][0] = 12;
    grid[31][31] = 9;
    WriteBytes(dir / "p.ico", IconBytes(grid));
    const auto lines = Lines(Ktpico({"show", "p.ico"}, dir.path).out);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "C" + std::string(31, '0'));
    EXPECT_EQ(lines[31], std::string(31, '0') + "9");
}

TEST(KtpicoText, ShowRefusesWhatItCannotRead) {
    TempDir dir;
    // 700 zero bytes match none of the formats show tries, so the message has to report both the
    // failed recognition and the fallback to a 32 x 32 image file.
    WriteBytes(dir / "short.ico", std::vector<std::uint8_t>(700, 0));
    const auto r = Ktpico({"show", "short.ico"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("short.ico: not an icon, cursor or PNG; as an image file, not 32 x 32"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Ktpico({"show", "none.ktp"}, dir.path).exitCode, 1);
}

TEST(KtpicoText, FromTextWritesEitherFormatByExtension) {
    TempDir dir;
    const PixelGrid grid = RandomGrid(22);
    // Comments, blank lines, lower-case digits, trailing blanks and CR line ends are all accepted.
    std::string text = "# a picture\n\n";
    const std::string rows = GridText(grid);
    for (const auto& line : Lines(rows)) {
        std::string row = line;
        // The length of the text so far picks the variation, which mixes the forms without random
        // numbers. Row 1 starts at length 13, so it keeps its capitals and ends in a blank and CR
        // LF, making 48. Row 2 then starts at 48, a multiple of 3, and goes to lower case with a
        // plain line feed, making 81.
        if (text.size() % 3 == 0)
            for (char& c : row) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        text += row + (text.size() % 2 ? " \r\n" : "\n");
        // This length is taken after the row was added. The eighth row is the first to end on a
        // multiple of 5, at 285, and is followed by a comment and a line of blanks between rows.
        if (text.size() % 5 == 0) text += "#\n   \n";
    }
    WriteText(dir / "g.txt", text);
    for (const char* out : {"a.ktp", "A.ICO"}) {
        const auto r = Ktpico({"from-text", "g.txt", "-o", out}, dir.path);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_EQ(ReadBytes(dir / "a.ktp"), PackImageFile(grid));
    EXPECT_EQ(ReadBytes(dir / "A.ICO"), IconBytes(grid));
    // show and from-text are each other's inverse.
    WriteText(dir / "again.txt", Ktpico({"show", "A.ICO"}, dir.path).out);
    // The text printed from the icon is packed as an image file, so this round trip also crosses
    // from one format to the other.
    EXPECT_EQ(Ktpico({"from-text", "again.txt", "-o", "b.ktp"}, dir.path).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir / "b.ktp"), PackImageFile(grid));
}

TEST(KtpicoText, BadGridTextNamesTheLineAndTheFault) {
    const std::string row(32, '7');
    auto rows = [&row](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += row + "\n";
        return t;
    };
    const struct {
        std::string text;
        std::string where;
        std::string what;
    } cases[] = {
        {"# top\n" + rows(4) + "777G" + row.substr(4) + "\n" + rows(27),
         "g.txt:6:", "bad character 'G' in column 4"},
        {rows(2) + " " + row + "\n" + rows(29), "g.txt:3:", "bad character a space in column 1"},
        {rows(9) + "7777\t" + row.substr(5) + "\n" + rows(22),
         "g.txt:10:", "bad character a tab in column 5"},
        {rows(3) + row.substr(1) + "\n" + rows(28), "g.txt:4:", "31 columns, expected 32"},
        {rows(31) + row + "7\n", "g.txt:32:", "33 columns, expected 32"},
        {rows(32) + "\n# end\n" + row + "\n", "g.txt:35:", "more than 32 rows"},
        {"# only\n" + rows(31) + "\n", "g.txt:33:", "ends after 31 rows, expected 32"},
        {"", "g.txt:1:", "ends after 0 rows"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteText(dir / "g.txt", c.text);
        const auto r = Ktpico({"from-text", "g.txt", "-o", "out.ico"}, dir.path);
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
        // A fault in the last rows must leave no output either, so nothing may be written before
        // the whole grid has been accepted.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.ico"));
    }
}

TEST(KtpicoText, HelpAndVersion) {
    TempDir dir;
    for (const char* flag : {"--help", "-h"}) {
        const auto r = Ktpico({flag}, dir.path);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find("Usage: ktpico"), std::string::npos);
        for (const char* command :
             {"to-ico", "to-ktp", "to-png", "from-png", "thumbnail", "show", "from-text", "info"})
            EXPECT_NE(r.out.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(Ktpico({"to-ico", "--help"}, dir.path).exitCode, 0);
    const auto v = Ktpico({"--version"}, dir.path);
    EXPECT_EQ(v.exitCode, 0);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(v.out.rfind("ktpico ", 0), 0u) << v.out;
    EXPECT_EQ(Lines(v.out).size(), 1u);
}

TEST(KtpicoText, UsageErrorsExitWith2AndWriteNothing) {
    TempDir dir;
    // Both inputs exist and are valid, so a refusal below comes from the command line and not from
    // a file that cannot be read.
    WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(1)));
    WriteText(dir / "g.txt", GridText(RandomGrid(1)));
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"convert", "a.ktp"},
        {"to-ico"},
        {"to-ico", "-x", "a.ktp"},
        {"to-ico", "a.ktp", "-o"},
        {"to-ico", "-o", ".", "-o", ".", "a.ktp"},
        {"show"},
        {"show", "a.ktp", "a.ktp"},
        {"show", "-o", ".", "a.ktp"},
        {"show", "--sync", "a.ktp"},
        {"from-text", "g.txt"},
        {"from-text", "g.txt", "-o", "out.png"},
        {"from-text", "-o", "out.ico"},
    };
    for (const auto& args : cases) {
        const auto r = Ktpico(args, dir.path);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_EQ(r.err.rfind("ktpico: ", 0), 0u) << shown << r.err;
        EXPECT_EQ(r.out, "") << shown;
    }
    // This has to run before -o.ktp is added below, since the list names everything the directory
    // may hold after all the refused lines.
    EXPECT_EQ(Entries(dir.path), (std::vector<std::string>{"a.ktp", "g.txt"}));
    // "--" ends the options, so a file may start with a dash.
    WriteBytes(dir / "-o.ktp", PackImageFile(RandomGrid(2)));
    EXPECT_EQ(Ktpico({"to-ico", "--", "-o.ktp"}, dir.path).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir / "-o.ico"), IconBytes(RandomGrid(2)));
}

} // namespace

namespace {

// Grid text of up to 1 MiB (1,048,576 bytes) is read, comment lines and all; one byte more is refused
// as too large, with nothing written.
TEST(KtpicoText, GridTextIsReadUpTo1MiBAndNotOneByteMore) {
    const PixelGrid grid = RandomGrid(23);
    const std::string rows = GridText(grid);
    constexpr std::size_t Limit = 1048576;
    for (const std::size_t size : {Limit - 1, Limit, Limit + 1}) {
        // Comment lines of 64 bytes, then one that makes up the rest, before the rows.
        std::string text;
        // The bytes left for comments once the rows are counted. The loop stops with 3 to 66 of
        // them unfilled, so the last comment has 1 to 64 dots. Without the 3 in its condition the
        // remainder could be 0, and the unsigned subtraction of 2 would wrap to a huge length.
        const std::size_t padding = size - rows.size();
        while (text.size() + 64 + 3 <= padding) text += "#" + std::string(62, '.') + "\n";
        text += "#" + std::string(padding - text.size() - 2, '.') + "\n";
        text += rows;
        // A wrong length here would test some other size than the limit, so the test stops instead
        // of going on.
        ASSERT_EQ(text.size(), size);
        TempDir dir;
        WriteText(dir / "g.txt", text);
        const auto r = Ktpico({"from-text", "g.txt", "-o", "OUT.KTP"}, dir.path);
        if (size <= Limit) {
            EXPECT_EQ(r.exitCode, 0) << size << " " << r.err;
            EXPECT_EQ(ReadBytes(dir / "OUT.KTP"), PackImageFile(grid)) << size;
        } else {
            EXPECT_EQ(r.exitCode, 1) << size;
            EXPECT_EQ(r.err, "ktpico: g.txt: too large for grid text\n");
            EXPECT_FALSE(std::filesystem::exists(dir / "OUT.KTP"));
        }
    }
}

} // namespace
