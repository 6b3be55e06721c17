// The window programs' command line. Everything here happens before the window opens, so a bad command
// line never shows one.
#include "hosts/host_streams.h"
#include "hosts/window/host_window.h"
#include "names/dos_name.h"
#include "private/host_window_system.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Both the help text and ParseScale take the upper limit from here, so the two cannot disagree.
constexpr int MaxScale = 16;
constexpr int BadUsage = 2;

// Does not return, so callers need no error path after it. The command is a string_view and need
// not end in a null byte, hence the explicit length for printf.
[[noreturn]] void Refuse(const WindowProgram& program, const std::string& what) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.command.size()), program.command.data(),
                 what.c_str());
    std::exit(BadUsage);
}

// For mistakes in how the line is written, where the help is of use; a place that cannot be
// entered goes straight to Refuse.
[[noreturn]] void RefuseUsage(const WindowProgram& program, const std::string& what) {
    Refuse(program, what + " (see --help)");
}

[[noreturn]] void ShowHelp(const WindowProgram& program) {
    const std::string command(program.command);
    std::printf("Usage: %s [OPTION]... [DIRECTORY | FILE]\n"
                "%.*s\n"
                "\n"
                "  --fullscreen  start in full screen (Alt+Enter switches back and forth)\n"
                "  --scale N     show each screen pixel as N x N pixels (1 to %d); the window can\n"
                "                still be resized\n"
                "  --help        show this help and end\n"
                "  --version     show the version and end\n"
                "\n"
                "DIRECTORY is where the program starts, as if it had been changed to first; EXIT\n"
                "returns to it. A FILE starts the program in the file's directory.\n"
                "Ctrl+F5 saves the screen as a picture in the pictures directory.\n",
                command.c_str(), static_cast<int>(program.summary.size()), program.summary.data(), MaxScale);
    std::fflush(stdout);
    std::exit(0);
}

int ParseScale(const WindowProgram& program, std::string_view text) {
    int scale = 0;
    // from_chars skips no blanks and takes no plus sign. "4x" parses as 4 but stops before the x,
    // so the comparison of end refuses it; "99999999999" overflows and is refused through ec; "-3"
    // parses and fails the range test.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || scale < 1 ||
        scale > MaxScale)
        RefuseUsage(program, "--scale needs a whole number from 1 to " + std::to_string(MaxScale) +
                                 ", not \"" + std::string(text) + "\"");
    return scale;
}

void Enter(const WindowProgram& program, const std::string& directory) {
    if (const std::string reason = EnterDirectory(directory); !reason.empty())
        Refuse(program, "cannot start in " + directory + ": " + reason);
}

// A path as a shell takes it back: as it is when plain, else in single quotes.
std::string ShellQuoted(const std::string& path) {
    const bool plain =
        !path.empty() && path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                "0123456789-_./+,:@%") == std::string::npos;
    if (plain) return path;
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A directory is entered; a file (as a file manager's "open with" gives it) enters the directory that
// holds it. The programs list only names DOS can hold, so a file with another name is started beside
// with a word on how to give it one.
void EnterStartPlace(const WindowProgram& program, const std::string& place) {
    std::string reason;
    const std::optional<bool> directory = IsDirectory(place, reason);
    if (!directory) Refuse(program, "cannot start in " + place + ": " + reason);
    if (*directory) return Enter(program, place);
    const PlaceParts parts = SplitPlace(place);
    const std::string& name = parts.name;
    // The batch converter's command that writes what this program lists (to-ktp, to-ico) under such a
    // name: a copy of a file already of that kind, a conversion of any other.
    if (!IsDosName(name)) {
        const std::string command =
            program.lists.size() > 1 ? "to-" + std::string(program.lists.substr(1)) + " " : std::string();
        std::fprintf(
            stderr,
            "%.*s: %s is not listed: its name is not one DOS can hold (ktpico %s--dos-names %s gives "
            "it one)\n",
            static_cast<int>(program.command.size()), program.command.data(), name.c_str(), command.c_str(),
            ShellQuoted(place).c_str());
    }
    if (parts.directory) Enter(program, *parts.directory);
}

} // namespace

WindowOptions WindowCommandLine(const WindowProgram& program, int argc, char** argv) {
    StandardStreamsAsBytes();
    FindTheUsersStreams(program.title);
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    argc = static_cast<int>(args.size());
    WindowOptions options;
    std::string directory;
    bool haveDirectory = false, optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = args[static_cast<std::size_t>(i)];
        if (!optionsEnded && arg.starts_with("-") && arg != "-") {
            if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "--help") {
                ShowHelp(program);
            } else if (arg == "--version") {
                std::printf("%.*s %s\n", static_cast<int>(program.command.size()), program.command.data(),
                            KTP_VERSION);
                std::fflush(stdout);
                std::exit(0);
            } else if (arg == "--fullscreen") {
                options.fullScreen = true;
            } else if (arg == "--scale") {
                if (i + 1 >= argc) RefuseUsage(program, "--scale needs a number");
                options.scale = ParseScale(program, args[static_cast<std::size_t>(++i)]);
            } else if (arg.starts_with("--scale=")) {
                options.scale = ParseScale(program, arg.substr(8));
            } else {
                RefuseUsage(program, "unknown option " + std::string(arg));
            }
            continue;
        }
        if (haveDirectory) RefuseUsage(program, "one directory only, not also " + std::string(arg));
        directory = arg;
        haveDirectory = true;
    }
    if (haveDirectory) EnterStartPlace(program, directory);
    return options;
}
