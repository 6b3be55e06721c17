// ktpico: converts 32 x 32 16-colour pictures between image files (.ktp) and icon files (.ico),
// many at a time, and between either and grid text.
#include "ktpico.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Sizes, extensions and exit codes are written out by hand here, so a change to them in the code
// needs the same change in this text.
constexpr const char* HelpText =
    "Usage: ktpico COMMAND [-o PATH] [--sync] FILE...\n"
    "Converts 32 x 32 pictures of 16 colours between image files (.ktp, 518 bytes)\n"
    "and icon files (.ico, 766 bytes).\n"
    "\n"
    "Commands:\n"
    "  to-ico FILE...         make an icon file of each image file, beside it\n"
    "  to-ktp FILE...         make an image file of each icon file, beside it\n"
    "  show FILE              print the picture of an image or icon file as grid text\n"
    "  from-text GRID -o OUT  write the grid text GRID as OUT, an image or icon file\n"
    "                         by its extension (.ktp or .ico)\n"
    "\n"
    "Options:\n"
    "  -o DIR      to-ico and to-ktp: write the outputs into DIR\n"
    "  -o OUT      from-text: the file to write\n"
    "  --sync      make every output reach the disk before it takes its name, so that not even\n"
    "              a power cut can leave it incomplete (slower; for removable media)\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Outputs keep the base name of their input; the new extension follows the case of the old one.\n"
    "An existing output is replaced only once the new file is complete.\n"
    "\n"
    "Grid text: 32 lines of 32 hex digits 0-9 and A-F, the colour indices of the rows from the\n"
    "top; lines starting with '#' and blank lines are ignored.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any failed, 2 for a usage error.\n";

// Returns the exit code so that main can report and leave in one statement. 2 sets a wrong command
// line apart from 1, a file that failed.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "ktpico: %s\nTry 'ktpico --help' for more information.\n", message.c_str());
    return 2;
}

// The parser refuses an empty -o path, so output is non-empty exactly when hasOutput is set.
// ConvertFiles relies on that: an empty directory means beside each input.
struct CommandLine {
    std::string command;
    std::string output;
    bool hasOutput = false;
    bool sync = false;
    std::vector<std::string> operands;
};

} // namespace

// Checks run from general to specific: help and version, the command word, the options, then what
// the chosen command accepts. Usage errors therefore end the run before a picture is read or
// written.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help and version win over mistakes elsewhere, so "ktpico bogus --help" still prints the
    // help. The scan stops at "--" so that a file named "--help" can be given after it.
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            std::fputs(HelpText, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("ktpico %s\n", KTPICO_VERSION);
            return 0;
        }
    }
    if (args.empty()) return UsageError("no command given");

    CommandLine line;
    line.command = args[0];
    // The command must come first: "ktpico --sync to-ico a.ktp" is refused with unknown command
    // '--sync'.
    if (line.command != "to-ico" && line.command != "to-ktp" && line.command != "show" &&
        line.command != "from-text")
        return UsageError("unknown command '" + line.command + "'");
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only the first "--" ends the options; a second one falls through to the operands as a
        // file name.
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "-o") {
            if (line.hasOutput) return UsageError("-o given more than once");
            // The next argument is taken as the path even when it starts with a dash.
            if (i + 1 == args.size() || args[i + 1].empty()) return UsageError("-o needs a path");
            // Steps over the value, which would otherwise be parsed again as an operand or option.
            line.output = args[++i];
            line.hasOutput = true;
        } else if (!optionsEnded && a == "--sync") {
            line.sync = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            return UsageError("unknown option '" + a + "'");
        } else {
            line.operands.push_back(a);
        }
    }

    if (line.command == "to-ico" || line.command == "to-ktp") {
        if (line.operands.empty()) return UsageError(line.command + " needs at least one file");
        if (line.hasOutput) {
            struct stat st {};
            // Checked once up front, so a wrong directory gives one message instead of one per
            // input. stat follows links, so a link to a directory is accepted.
            if (stat(line.output.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                ReportFailure(line.output, "the output directory does not exist or is not a directory");
                return 1;
            }
        }
        // Must come before the conversion starts, because ConvertFiles polls the mark after each
        // file to clean up its temporaries.
        WatchInterrupts();
        return ConvertFiles(line.operands, line.output,
                            line.command == "to-ico" ? Direction::ToIcon : Direction::ToImage, line.sync);
    }
    // Only show and from-text get this far, and both work on a single file.
    if (line.operands.size() != 1) return UsageError(line.command + " takes exactly one file");
    if (line.command == "show") {
        if (line.hasOutput) return UsageError("show takes no -o");
        if (line.sync) return UsageError("show writes no file: --sync is not for it");
        // ShowFile would read a name without a known extension as an image file, so it is turned
        // away here.
        if (KindOfName(line.operands[0]) == PictureKind::Unknown)
            return UsageError(line.operands[0] + ": show needs a .ktp or .ico file");
        return ShowFile(line.operands[0]);
    }
    if (!line.hasOutput) return UsageError("from-text needs -o OUT");
    // Tested before the grid text is opened, so a bad output name is a usage error (2), not a
    // failed file (1).
    if (KindOfName(line.output) == PictureKind::Unknown)
        return UsageError(line.output + ": the output must end in .ktp or .ico");
    return WriteFromText(line.operands[0], line.output, line.sync);
}
