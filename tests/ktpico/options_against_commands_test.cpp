// Every option against every command: a command that does not take an option refuses it with the usage
// error (exit 2, nothing written), one that takes it runs; and every option at the edges of its range,
// with its own words. The option and command names come from ktpico's tables, only to go through all of
// them; what each one should do is written out here.
#include "formats/colours.h"
#include "formats/grid_png.h"
#include "ktpico/command_line.h"
#include "ktpico/ktpico_run.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ktpico_test;
using testing_support::Listing;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

namespace {

const std::set<std::string> AllCommands = {"to-ico",    "to-ktp", "to-png",    "from-png",
                                           "thumbnail", "show",   "from-text", "info"};
// These take -o as a directory and name their outputs after the inputs, which is why LineFor gives
// them "out" where from-png and from-text get a file name.
const std::set<std::string> Converters = {"to-ico", "to-ktp", "to-png"};
const std::set<std::string> Writers = {"to-ico", "to-ktp", "to-png", "from-png", "from-text"};
const std::set<std::string> Readers = {"to-ktp", "to-png", "from-png", "show"};

struct Expected {
    std::set<std::string> commands; // those that take it
    std::string value;              // a value each of them takes; empty for a switch
    std::string refusal;            // the usage error elsewhere; {command} is the command given
};

// Keyed by the option as typed. -o has an empty value although it is no switch, because LineFor
// picks a directory or a file name for it by command. --help and --version have no refusal text:
// all commands take them, so it is never read.
const std::map<std::string, Expected> Options = {
    {"-o", {Writers, "", "{command} takes no -o"}},
    {"--dos-names", {Converters, "", "--dos-names is for to-ico, to-ktp and to-png"}},
    {"-j", {Converters, "2", "-j is for to-ico, to-ktp and to-png"}},
    {"--fit", {Readers, "", "--fit and --dither are for to-ktp, to-png, from-png and show"}},
    {"--dither", {Readers, "", "--fit and --dither are for to-ktp, to-png, from-png and show"}},
    {"--scale", {{"to-png"}, "2", "--scale is for to-png"}},
    {"--sizes", {{"to-ico", "from-png"}, "16,32", "--sizes is for to-ico and from-png"}},
    {"--transparent",
     {{"to-ico", "to-png", "from-png"}, "3", "--transparent is for to-ico, to-png and from-png"}},
    {"-s", {{"thumbnail"}, "8", "-s is for thumbnail"}},
    {"--json", {{"info"}, "", "--json is for info"}},
    {"--sync", {Writers, "", "{command} writes no file: --sync is not for it"}},
    {"--help", {AllCommands, "", ""}},
    {"--version", {AllCommands, "", ""}},
};

// What each command needs besides the option under test: its operands and the options it cannot do
// without (left out when they are the option under test).
std::vector<std::string> LineFor(const std::string& command, const std::string& option,
                                 const std::string& value) {
    // The option under test comes right after the command, then the required options, then the
    // operands. For from-png with --transparent and value 3 this gives: from-png --transparent 3
    // -o B.ICO --sizes 16 A.PNG. The value is added even for a command that refuses the option, so
    // that the refusal is about the option and not about a missing value.
    std::vector<std::string> line = {command};
    const bool isOutput = option == "-o";
    // An empty option gives the shortest line the command accepts, which the tests without options
    // build on.
    if (!option.empty()) {
        line.push_back(option);
        if (isOutput)
            line.push_back(Converters.count(command) ? "out" : "B.KTP");
        else if (!value.empty())
            line.push_back(value);
    }
    // An icon for today's desktops, which --sizes makes, has an icon's name.
    const bool sized = command == "from-png" && (option == "--sizes" || option == "--transparent");
    if ((command == "from-png" || command == "from-text") && !isOutput)
        line.insert(line.end(), {"-o", sized ? "B.ICO" : "B.KTP"});
    // Added for the other options too, as thumbnail without a size is a usage error of its own and
    // would hide the refusal being tested.
    if (command == "thumbnail" && option != "-s") line.insert(line.end(), {"-s", "8"});
    // The 766-byte icon has no transparency: to-ico and from-png take --transparent only with --sizes.
    if ((command == "to-ico" || command == "from-png") && option == "--transparent")
        line.insert(line.end(), {"--sizes", "16"});
    const std::map<std::string, std::vector<std::string>> operands = {{"to-ico", {"A.KTP"}},
                                                                      {"to-ktp", {"A.ICO"}},
                                                                      {"to-png", {"A.KTP"}},
                                                                      {"from-png", {"A.PNG"}},
                                                                      {"thumbnail", {"A.KTP", "T.PNG"}},
                                                                      {"show", {"A.KTP"}},
                                                                      {"from-text", {"G.TXT"}},
                                                                      {"info", {"A.KTP"}}};
    // at throws for a command that has no entry, so a new command cannot pass through here with no
    // operands.
    for (const std::string& o : operands.at(command)) line.push_back(o);
    return line;
}

// A directory with one input of each kind, and an empty output directory.
void MakeInputs(const TempDir& dir) {
    // All four inputs hold the same picture, so any command finds a readable file of the kind it
    // wants.
    const PixelGrid grid = RandomGrid(5);
    WriteBytes(dir / "A.KTP", PackImageFile(grid));
    WriteBytes(dir / "A.ICO", IconBytes(grid));
    WriteBytes(dir / "A.PNG", GridPng(grid, 1, ScreenColours));
    WriteText(dir / "G.TXT", GridText(grid));
    std::filesystem::create_directory(dir / "out");
}

std::string Shown(const std::vector<std::string>& args) {
    std::string shown = "ktpico";
    for (const auto& a : args) shown += " " + a;
    return shown;
}

// Only the first mark is replaced, and text without one comes back unchanged. With "{command}
// takes no -o" and show, the result is "show takes no -o".
std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
    const auto at = text.find(mark);
    return at == std::string::npos ? text : text.replace(at, mark.size(), by);
}

// Builds the whole of the error stream, hint line included, because the tests compare it for
// equality and so catch extra output as well.
std::string UsageError(const std::string& message) {
    return "ktpico: " + message + "\nTry 'ktpico --help' for more information.\n";
}

// Keeps the expectations above in step with ktpico's own tables. The tests below loop over the
// tables, so a new option or command has to be entered here before they can judge it.
TEST(KtpicoOptionsAgainstCommands, TheTablesHoldTheOptionsAndCommandsThisTestKnows) {
    std::set<std::string> options, commands;
    for (const OptionRow& row : OptionTable) options.insert(row.name);
    for (const CommandRow& row : CommandTable) commands.insert(row.name);
    std::set<std::string> known;
    for (const auto& [name, expected] : Options) known.insert(name);
    EXPECT_EQ(options, known) << "an option without an expectation here, or one gone";
    EXPECT_EQ(commands, AllCommands);
}

TEST(KtpicoOptionsAgainstCommands, EachCommandRefusesEveryOptionItDoesNotTakeAndRunsWithTheOthers) {
    for (const OptionRow& row : OptionTable) {
        const auto known = Options.find(row.name);
        // The iterator is dereferenced next, which must not happen at the end of the map, so an
        // option without an expectation stops the test here.
        ASSERT_NE(known, Options.end()) << row.name;
        const Expected& expected = known->second;
        for (const CommandRow& command : CommandTable) {
            // A new directory for each pair of option and command, so that files written by one
            // run cannot affect the listing or the result of the next.
            TempDir dir;
            MakeInputs(dir);
            const auto before = Listing(dir.path);
            const std::vector<std::string> args = LineFor(command.name, row.name, expected.value);
            const auto r = Ktpico(args, dir.path);
            if (expected.commands.count(command.name) == 0) {
                EXPECT_EQ(r.exitCode, 2) << Shown(args);
                // The expected words depend on the option, with the command filled in where the
                // text has a mark. For show with -o the line reads "ktpico: show takes no -o",
                // followed by the hint.
                EXPECT_EQ(r.err, UsageError(Replaced(expected.refusal, "{command}", command.name)))
                    << Shown(args);
                EXPECT_EQ(r.out, "") << Shown(args);
                EXPECT_EQ(Listing(dir.path), before) << Shown(args);
                // The directory was created empty, so anything found in it would have been written
                // by a command that refused its line.
                EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << Shown(args);
                continue;
            }
            EXPECT_EQ(r.exitCode, 0) << Shown(args) << "\n" << r.err;
            EXPECT_EQ(r.err, "") << Shown(args);
            // The two answered alone say what they are for.
            const std::string name = row.name;
            // For other options the prefix stays empty. An empty string is found at position 0 in
            // any output, so the check below then passes whatever the command printed.
            const std::string start = name == "--help"      ? "Usage: ktpico"
                                      : name == "--version" ? "ktpico "
                                                            : "";
            EXPECT_EQ(r.out.rfind(start, 0), 0u) << Shown(args);
        }
    }
}

// Without any option every command runs, so that a refusal above is the option's.
TEST(KtpicoOptionsAgainstCommands, EachCommandRunsWithoutOptions) {
    for (const CommandRow& command : CommandTable) {
        TempDir dir;
        MakeInputs(dir);
        // With no option under test the line still carries what the command requires, such as
        // thumbnail -s 8 A.KTP T.PNG or from-png -o B.KTP A.PNG.
        const std::vector<std::string> args = LineFor(command.name, "", "");
        const auto r = Ktpico(args, dir.path);
        EXPECT_EQ(r.exitCode, 0) << Shown(args) << "\n" << r.err;
    }
}

// One command line with its expected outcome. Besides a usage error and the empty text, the
// message "!" marks the line that is accepted but names a file that is not there.
struct Edge {
    std::vector<std::string> args;
    std::string message; // the usage error; empty when the line is taken
};

// Each numeric range is tried at both ends and one step beyond: -j takes 1 and 1024 and refuses 0
// and 1025. An option left without its value at the end of the line gets the same message as a bad
// value.
TEST(KtpicoOptionsAgainstCommands, EveryValueAtTheEdgesOfItsRange) {
    const std::string jobs = "-j needs a number of jobs from 1 to 1024";
    const std::string scale = "--scale needs a whole number from 1 to 64";
    const std::string colour = "--transparent needs a colour from 0 to 15";
    const std::string size = "-s needs a size in pixels from 1 to 4096";
    const std::string sizes =
        "--sizes needs sizes from 16 to 256, each once, separated by commas (16,32,48,256)";
    // Numbers must be plain digits, so "+2" and "2.0" are refused although they could be read as
    // 2. A list of sizes may stand in any order, as 16,256,48 does, but a repeated size, an empty
    // entry at either end or a blank as separator is refused.
    const std::vector<Edge> edges = {
        {{"to-ico", "-j", "1", "A.KTP"}, ""},
        {{"to-ico", "-j", "1024", "A.KTP"}, ""},
        {{"to-ico", "-j", "0", "A.KTP"}, jobs},
        {{"to-ico", "-j", "1025", "A.KTP"}, jobs},
        {{"to-ico", "-j", "+2", "A.KTP"}, jobs},
        {{"to-ico", "-j", "", "A.KTP"}, jobs},
        {{"to-ico", "A.KTP", "-j"}, jobs},
        {{"to-png", "--scale", "1", "A.KTP"}, ""},
        {{"to-png", "--scale", "64", "A.KTP"}, ""},
        {{"to-png", "--scale", "0", "A.KTP"}, scale},
        {{"to-png", "--scale", "65", "A.KTP"}, scale},
        {{"to-png", "--scale", "2.0", "A.KTP"}, scale},
        {{"to-png", "A.KTP", "--scale"}, scale},
        {{"to-png", "--transparent", "0", "A.KTP"}, ""},
        {{"to-png", "--transparent", "15", "A.KTP"}, ""},
        {{"to-png", "--transparent", "-1", "A.KTP"}, colour},
        {{"to-png", "--transparent", "16", "A.KTP"}, colour},
        {{"to-png", "--transparent", "x", "A.KTP"}, colour},
        {{"to-png", "A.KTP", "--transparent"}, colour},
        {{"thumbnail", "-s", "1", "A.KTP", "T.PNG"}, ""},
        {{"thumbnail", "-s", "4096", "A.KTP", "T.PNG"}, ""},
        {{"thumbnail", "-s", "0", "A.KTP", "T.PNG"}, size},
        {{"thumbnail", "-s", "4097", "A.KTP", "T.PNG"}, size},
        {{"thumbnail", "A.KTP", "T.PNG", "-s"}, size},
        {{"to-ico", "--sizes", "16", "A.KTP"}, ""},
        {{"to-ico", "--sizes", "256", "A.KTP"}, ""},
        {{"to-ico", "--sizes", "16,256,48", "A.KTP"}, ""},
        {{"to-ico", "--sizes", "15", "A.KTP"}, sizes},
        {{"to-ico", "--sizes", "257", "A.KTP"}, sizes},
        {{"to-ico", "--sizes", "16,15", "A.KTP"}, sizes},
        {{"to-ico", "--sizes", "32,32", "A.KTP"}, sizes},
        {{"to-ico", "--sizes", "16,", "A.KTP"}, sizes},
        {{"to-ico", "--sizes", ",16", "A.KTP"}, sizes},
        {{"to-ico", "--sizes", "16 32", "A.KTP"}, sizes},
        {{"to-ico", "A.KTP", "--sizes"}, sizes},
        {{"to-ico", "-o", "out", "A.KTP"}, ""},
        {{"to-ico", "-o", "", "A.KTP"}, "-o needs a path"},
        {{"to-ico", "A.KTP", "-o"}, "-o needs a path"},
        {{"to-ico", "-o", "out", "-o", "out", "A.KTP"}, "-o given more than once"},
        {{"from-text", "G.TXT", "-o", "B.KTP", "-o", "C.KTP"}, "-o given more than once"},
        // A value's error comes before a command's refusal, wherever the two stand.
        {{"show", "--json", "--scale", "99", "A.KTP"}, scale},
        // Of two options the command does not take, the first given is named.
        {{"show", "--json", "-j", "2", "A.KTP"}, "--json is for info"},
        {{"show", "-j", "2", "--json", "A.KTP"}, "-j is for to-ico, to-ktp and to-png"},
        // After "--" an option's name is a file's.
        {{"info", "--", "--json"}, "!"},
    };
    for (const Edge& e : edges) {
        TempDir dir;
        MakeInputs(dir);
        const auto before = Listing(dir.path);
        const auto r = Ktpico(e.args, dir.path);
        // info reports a missing file as a line of its normal output, so the text is expected on
        // the output stream and the error stream stays empty, while the exit code is still 1.
        if (e.message == "!") {
            EXPECT_EQ(r.exitCode, 1) << Shown(e.args);
            EXPECT_EQ(r.err, "") << Shown(e.args);
            EXPECT_EQ(r.out, "--json: not found\n") << Shown(e.args);
            continue;
        }
        // For an accepted line only the exit code counts here. What the commands write is not
        // compared.
        if (e.message.empty()) {
            EXPECT_EQ(r.exitCode, 0) << Shown(e.args) << "\n" << r.err;
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << Shown(e.args);
        EXPECT_EQ(r.err, UsageError(e.message)) << Shown(e.args);
        EXPECT_EQ(r.out, "") << Shown(e.args);
        EXPECT_EQ(Listing(dir.path), before) << Shown(e.args);
    }
}

// What each command needs besides its options, each missing with its own usage error.
TEST(KtpicoOptionsAgainstCommands, EachCommandsOwnUsageErrors) {
    // The first word is taken as the command, so "--json" alone is an unknown command and not an
    // option in the wrong place. A lone "--" is no operand, which leaves to-png without a file.
    // The last two lines give -o a file name, once one that does not exist and once the existing
    // A.KTP, and both are refused with the same words.
    const std::vector<Edge> errors = {
        {{}, "no command given"},
        {{"convert", "A.KTP"}, "unknown command 'convert'"},
        {{"--json"}, "unknown command '--json'"},
        {{"to-ico", "--jsno", "A.KTP"}, "unknown option '--jsno'"},
        {{"to-ico"}, "to-ico needs at least one file"},
        {{"to-ktp", "-j", "2"}, "to-ktp needs at least one file"},
        {{"to-png", "--"}, "to-png needs at least one file"},
        {{"info"}, "info needs at least one file"},
        {{"show"}, "show takes exactly one file"},
        {{"show", "A.KTP", "A.ICO"}, "show takes exactly one file"},
        {{"from-png", "-o", "B.KTP"}, "from-png takes exactly one file"},
        {{"from-text", "G.TXT", "A.KTP", "-o", "B.KTP"}, "from-text takes exactly one file"},
        {{"from-png", "A.PNG"}, "from-png needs -o OUT"},
        {{"from-text", "G.TXT"}, "from-text needs -o OUT"},
        {{"from-text", "G.TXT", "-o", "B.TXT"}, "B.TXT: the output must end in .ktp or .ico"},
        {{"from-png", "A.PNG", "-o", "B.PNG"}, "B.PNG: the output must end in .ktp or .ico"},
        {{"thumbnail", "A.KTP", "T.PNG"}, "thumbnail needs -s SIZE"},
        {{"thumbnail", "-s", "8", "A.KTP"}, "thumbnail takes an input and an output"},
        {{"thumbnail", "-s", "8", "A.KTP", "T.PNG", "U.PNG"}, "thumbnail takes an input and an output"},
        {{"to-ico", "-o", "X.ICO", "A.KTP"}, "-o takes a directory; the output names follow the inputs"},
        {{"to-ktp", "-o", "A.KTP", "A.ICO"}, "-o takes a directory; the output names follow the inputs"},
    };
    for (const Edge& e : errors) {
        TempDir dir;
        MakeInputs(dir);
        const auto before = Listing(dir.path);
        const auto r = Ktpico(e.args, dir.path);
        EXPECT_EQ(r.exitCode, 2) << Shown(e.args);
        EXPECT_EQ(r.err, UsageError(e.message)) << Shown(e.args);
        EXPECT_EQ(r.out, "") << Shown(e.args);
        EXPECT_EQ(Listing(dir.path), before) << Shown(e.args);
    }
    // The 766-byte icon has no transparency: a usage error of its own words.
    TempDir dir;
    MakeInputs(dir);
    const auto before = Listing(dir.path);
    // The value 0 is within the range for a colour and the directory exists, so the only thing
    // wrong with this line is the missing --sizes.
    const auto r = Ktpico({"to-ico", "--transparent", "0", "-o", "out", "A.KTP"}, dir.path);
    EXPECT_EQ(r.exitCode, 2);
    // Written out in full and not through UsageError, because this message comes without the hint
    // line about --help.
    EXPECT_EQ(r.err,
              "ktpico: --transparent needs --sizes or to-png: the 766-byte icon has no transparency\n");
    EXPECT_EQ(Listing(dir.path), before);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

} // namespace

namespace {

// After "--" every word is an operand: --help and --version there name files like any other, for
// every command, and a file of that name that is not there is not found.
TEST(KtpicoOptionsAgainstCommands, HelpAndVersionAfterTheEndOfOptionsAreFileNames) {
    // The inputs LineFor can put first among the operands. T.PNG is left out because it is
    // thumbnail's output and follows the input.
    const std::set<std::string> operandsFirst = {"A.KTP", "A.ICO", "A.PNG", "G.TXT"};
    for (const CommandRow& command : CommandTable)
        for (const std::string word : {"--help", "--version"}) {
            TempDir dir;
            MakeInputs(dir);
            std::vector<std::string> args = LineFor(command.name, "", "");
            // Finds the first input, which stands after all options, so that "--" can go directly
            // before it. For thumbnail the line becomes: thumbnail -s 8 -- --help T.PNG.
            const auto first = std::find_if(args.begin(), args.end(),
                                            [&](const std::string& a) { return operandsFirst.count(a) > 0; });
            ASSERT_NE(first, args.end()) << Shown(args);
            *first = word;
            // The word has to be replaced before this insert, since inserting into the vector
            // invalidates the iterator.
            args.insert(first, "--");
            const auto before = Listing(dir.path);
            const auto r = Ktpico(args, dir.path);
            EXPECT_EQ(r.exitCode, 1) << Shown(args) << "\n" << r.out << r.err;
            // Neither the help text nor the version line may appear. Either one would mean that
            // the word was still read as an option.
            EXPECT_EQ(r.out.find("Usage:"), std::string::npos) << Shown(args);
            EXPECT_NE(r.out.rfind("ktpico ", 0), 0u) << Shown(args);
            // The two streams are searched together because the command decides where the message
            // goes: info puts it in its output.
            EXPECT_NE((r.out + r.err).find(word + ": not found"), std::string::npos) << Shown(args) << "\n"
                                                                                     << r.out << r.err;
            // The output named by -o or by thumbnail's second operand must not appear when the
            // input is missing.
            EXPECT_EQ(Listing(dir.path), before) << Shown(args);
        }
}

} // namespace
