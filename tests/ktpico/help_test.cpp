// --help as a user reads it: every command and option of ktpico's tables with its operands or value,
// the texts in their columns, long labels on a line of their own, and the ranges the parser holds.
#include "ktpico/command_line.h"
#include "ktpico/ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::TempDir;

namespace {

// Runs the real program in an empty directory of its own. The checks are EXPECT, which do not stop
// the test, so the text is returned even when the exit code is wrong or something stood on
// standard error, and the caller's comparisons still show what was printed.
std::string Help() {
    TempDir dir;
    const auto r = Ktpico({"--help"}, dir.path);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    return r.out;
}

// The labels of the lines that start with two spaces and a dash, or with two spaces and a command.
std::vector<std::string> Labels(const std::string& help, const std::string& section, const std::string& end) {
    // The end mark is searched from the section's heading on, so a blank line earlier in the help
    // cannot close the options. A heading that is missing gives npos, and substr then throws
    // instead of yielding an empty list.
    const auto from = help.find(section);
    const auto to = help.find(end, from);
    std::vector<std::string> labels;
    for (const std::string& line : Lines(help.substr(from, to - from))) {
        // Continuation lines and examples are indented further, so their third character is a
        // space and they are passed over. The length test comes first because blank lines have no
        // third character to read.
        if (line.size() < 3 || line[0] != ' ' || line[1] != ' ' || line[2] == ' ') continue;
        // A label ends at the first run of two spaces, since a single space also stands inside
        // labels: in "  -j N        convert" the gap is at 6, and four characters from 2 give "-j
        // N". With no such run the whole line is taken, which suits a label that stands alone.
        const auto gap = line.find("  ", 2);
        labels.push_back(line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2));
    }
    return labels;
}

// Compares whole vectors, so a label that is added, dropped or moved fails here too.
TEST(KtpicoHelp, ListsEveryCommandWithItsOperandsAndEveryOptionWithItsValue) {
    const std::string help = Help();
    EXPECT_EQ(Labels(help, "Commands:\n", "Options:\n"),
              (std::vector<std::string>{"to-ico FILE...", "to-ktp FILE...", "to-png FILE...",
                                        "from-png PNG -o OUT", "thumbnail -s SIZE INPUT OUTPUT.png",
                                        "show FILE", "from-text GRID -o OUT", "info FILE..."}));
    // The label --dos-names nearly fills its column and has one space after it, so no gap is found
    // and its first line of text belongs to the expected label. Rewording that line means changing
    // it here as well.
    EXPECT_EQ(
        Labels(help, "Options:\n", "\n\n"),
        (std::vector<std::string>{"-o DIR", "-o OUT",
                                  "--dos-names to-ico, to-ktp, to-png: give every output a "
                                  "name DOS can hold, so that the programs",
                                  "-j N", "--fit", "--dither", "--scale N", "--sizes LIST", "--transparent N",
                                  "-s SIZE", "--json", "--sync", "--help", "--version"}));
    // Every name of the tables is in it.
    for (const CommandRow& c : CommandTable)
        EXPECT_NE(help.find("\n  " + std::string(c.name) + " "), std::string::npos);
    // An option's name is searched without a space after it, so either -o line satisfies "-o"; the
    // exact list above is what holds the values and the order.
    for (const OptionRow& o : OptionTable)
        EXPECT_NE(help.find("\n  " + std::string(o.name)), std::string::npos);
}

// Each part starts at a line break, which fixes its column. Texts start at column 25 for commands
// and 14 for options, examples two further in. "  --sizes LIST" is already 14 wide, so its text
// moves to the next line.
TEST(KtpicoHelp, TextsStandInTheirColumnsWithTheRangesTheParserHolds) {
    const std::string help = Help();
    for (const char* part : {
             "\n  to-ico FILE...         make an icon file of each image file, beside it (an icon of the "
             "programs' own\n"
             "                         is copied as it is, under a new name)\n"
             "                           ktpico to-ico ART/*.KTP -o ICONS\n",
             "\n  thumbnail -s SIZE INPUT OUTPUT.png\n"
             "                         a PNG of the picture at a whole multiple of its size that fits SIZE\n"
             "                           ktpico thumbnail -s 128 X.KTP x.png\n",
             "\n  from-text GRID -o OUT  write the grid text GRID as OUT, an image or icon file by its "
             "extension\n",
             "\n  info FILE...           what each file is: an icon's entries, an image file's size words, "
             "what\n"
             "                         is broken, and whether to-ktp converts it (with --json: to_ktp is\n",
             "\n  -o DIR      to-ico, to-ktp, to-png: write the outputs into DIR; their names follow the "
             "inputs\n"
             "  -o OUT      from-text, from-png: the file to write (.ktp or .ico)\n",
             "\n  --dos-names to-ico, to-ktp, to-png: give every output a name DOS can hold, so that the "
             "programs\n"
             "              list it (8.3, upper case); outputs that would share one are numbered in input "
             "order\n"
             "                ktpico to-ico --dos-names debian-12-amd64.ktp debian-12-arm64.ktp\n"
             "                  writes DEBIAN~1.ICO and DEBIAN~2.ICO\n",
             "\n  -j N        convert N files at once (default: one per processor core)\n",
             "\n  --scale N   to-png: each pixel as N x N pixels (1 to 64)\n",
             "\n  --sizes LIST\n"
             "              to-ico, from-png to an .ico: an icon for today's desktops instead of the "
             "766-byte\n"
             "              one, with a 32-bit picture for each size of the list (16 to 256, separated by\n",
             "\n  --transparent N\n"
             "              to-ico and from-png with --sizes, to-png: colour N (0 to 15) becomes\n"
             "              transparent\n",
             "\n  -s SIZE     thumbnail: the largest side the PNG may have\n",
             "\n  --help      show this text and exit\n  --version   show the version and exit\n\n",
         })
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

} // namespace
