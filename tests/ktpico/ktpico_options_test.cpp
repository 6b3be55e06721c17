// Each option value at the edges of its range: the last value inside is taken, the first outside is a
// usage error with its own message, and nothing is written; each option only for its commands.
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// One command line and how it must end. Each one runs in a directory holding nothing but a.ktp, so
// that is the only input a row can name.
struct OptionCase {
    std::vector<std::string> args;
    std::string message; // the usage error; empty when the command line is taken
};

// Joins the arguments for failure messages, with a space after each so that the error text can
// follow directly. An empty argument shows as a doubled space: {"-j", "", "a.ktp"} gives "-j
// a.ktp ".
std::string Shown(const std::vector<std::string>& args) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    return shown;
}

TEST(KtpicoOptions, EachValueOutsideItsRangeIsAUsageErrorOfItsOwn) {
    // These texts are compared whole, so a changed range needs both its text here and its edge
    // rows below changed.
    const std::string jobs = "-j needs a number of jobs from 1 to 1024";
    const std::string scale = "--scale needs a whole number from 1 to 64";
    const std::string size = "-s needs a size in pixels from 1 to 4096";
    // Besides the numeric edges, a value must be a number from end to end: "2x" is not taken as 2,
    // nor " 2" with its leading space. A final -j has no value at all and gets the same message as
    // a bad one.
    const std::vector<OptionCase> cases = {
        {{"to-ico", "-j", "1", "a.ktp"}, ""},
        {{"to-ico", "-j", "1024", "a.ktp"}, ""},
        {{"to-ico", "-j", "0", "a.ktp"}, jobs},
        {{"to-ico", "-j", "1025", "a.ktp"}, jobs},
        {{"to-ico", "-j", "-1", "a.ktp"}, jobs},
        {{"to-ico", "-j", "2x", "a.ktp"}, jobs},
        {{"to-ico", "-j", "", "a.ktp"}, jobs},
        {{"to-ico", "a.ktp", "-j"}, jobs},
        {{"to-png", "--scale", "1", "a.ktp"}, ""},
        {{"to-png", "--scale", "64", "a.ktp"}, ""},
        {{"to-png", "--scale", "0", "a.ktp"}, scale},
        {{"to-png", "--scale", "65", "a.ktp"}, scale},
        {{"to-png", "--scale", " 2", "a.ktp"}, scale},
        {{"thumbnail", "-s", "1", "a.ktp", "t.png"}, ""},
        {{"thumbnail", "-s", "4096", "a.ktp", "t.png"}, ""},
        {{"thumbnail", "-s", "0", "a.ktp", "t.png"}, size},
        {{"thumbnail", "-s", "4097", "a.ktp", "t.png"}, size},
        {{"thumbnail", "a.ktp", "t.png"}, "thumbnail needs -s SIZE"},
        {{"to-ico", "-o", "", "a.ktp"}, "-o needs a path"},
        // Each option only where it means something.
        {{"to-ico", "--scale", "2", "a.ktp"}, "--scale is for to-png"},
        {{"to-png", "-s", "2", "a.ktp"}, "-s is for thumbnail"},
        {{"show", "--json", "a.ktp"}, "--json is for info"},
        {{"info", "-j", "2", "a.ktp"}, "-j is for to-ico, to-ktp and to-png"},
        {{"thumbnail", "-j", "2", "-s", "8", "a.ktp", "t.png"}, "-j is for to-ico, to-ktp and to-png"},
        {{"to-ico", "--fit", "a.ktp"}, "--fit and --dither are for to-ktp, to-png, from-png and show"},
        {{"info", "--dither", "a.ktp"}, "--fit and --dither are for to-ktp, to-png, from-png and show"},
        {{"info", "--sync", "a.ktp"}, "info writes no file: --sync is not for it"},
        {{"info", "-o", ".", "a.ktp"}, "info takes no -o"},
        {{"to-ktp", "--sizes", "16", "a.ktp"}, "--sizes is for to-ico and from-png"},
        {{"to-png", "--sizes", "16,32", "a.ktp"}, "--sizes is for to-ico and from-png"},
        {{"to-ktp", "--transparent", "3", "a.ktp"}, "--transparent is for to-ico, to-png and from-png"},
    };
    for (const OptionCase& c : cases) {
        // A new directory for each case, since an accepted command may leave an output that would
        // upset the listing checked for a later one.
        TempDir dir;
        // A real image even for the refused rows: accepted rows need it to reach exit code 0, and
        // in the others the command line alone is at fault.
        WriteBytes(dir / "a.ktp", PackImageFile(RandomGrid(3)));
        const auto r = Ktpico(c.args, dir.path);
        // An accepted row is judged by its exit code only; the checks below hold just for
        // refusals.
        if (c.message.empty()) {
            EXPECT_EQ(r.exitCode, 0) << Shown(c.args) << r.err;
            continue;
        }
        // 2 is for usage errors, apart from the 1 of a refused input file.
        EXPECT_EQ(r.exitCode, 2) << Shown(c.args);
        // Equality, not a search: a second complaint or a missing hint line fails too.
        EXPECT_EQ(r.err, "ktpico: " + c.message + "\nTry 'ktpico --help' for more information.\n")
            << Shown(c.args);
        EXPECT_EQ(r.out, "") << Shown(c.args);
        // Neither an output such as t.png nor a partly written file may be left beside the input.
        EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"a.ktp"}) << Shown(c.args);
    }
}

} // namespace
