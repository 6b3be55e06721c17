// ktpico: converts 32 x 32 16-colour pictures between image files (.ktp), icon files (.ico) and PNG,
// many at a time, and between either and grid text.
#include "convert.h"
#include "info.h"
#include "interrupt.h"
#include "ktpico/command_line.h"
#include "output.h"
#include "png_commands.h"
#include "system.h"
#include "text_commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns 2, so that a script can tell a wrong command line from a failure at work, which gives 1.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "ktpico: %s\nTry 'ktpico --help' for more information.\n", message.c_str());
    return 2;
}

// The text on standard output; a failed write (a full disk, a closed pipe) is a failure.
int PrintText(const std::string& text) {
    if (WriteStandardOutput(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
        return 0;
    std::fprintf(stderr, "ktpico: standard output: cannot write\n");
    return 1;
}

// What the command line says of the picture each output is made of: its scale and, for an icon of
// today's desktops, its sizes and the colour that becomes transparent.
PictureOptions PictureOptionsOf(const CommandLine& line, const ReadOptions& read) {
    // The scale is 1 unless given. The colour stays unset unless given, so that a given 0 differs
    // from none at all.
    PictureOptions picture{read, line.Has(Option::Scale) ? line.Number(Option::Scale) : 1, line.sizes,
                           std::nullopt};
    if (line.Has(Option::Transparent))
        picture.transparent = static_cast<std::uint8_t>(line.Number(Option::Transparent));
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    PrepareProcess();
    const std::vector<std::string> args = CommandArguments(argc, argv);
    // Answered before the line is parsed, so that help is printed even when the other words would
    // be a usage error.
    if (const OptionRow* alone = AloneOption(args); alone != nullptr)
        return PrintText(alone->option == Option::Help ? HelpText()
                                                       : std::string("ktpico ") + KTPICO_VERSION + "\n");
    const CommandLine line = ParseCommandLine(args);
    if (!line.error.empty()) return UsageError(line.error);
    const Command command = line.command;
    const std::string name = NameOf(command);
    // Each option is fine by itself here; it is the pair that matters, so the check waits for the
    // whole line. to-png passes without --sizes.
    if (line.Has(Option::Transparent) && (command == Command::ToIco || command == Command::FromPng) &&
        !line.Has(Option::Sizes)) {
        std::fprintf(stderr, "ktpico: --transparent needs --sizes or to-png: the 766-byte icon has no "
                             "transparency\n");
        return 2;
    }
    const ReadOptions read{.fit = line.Has(Option::Fit), .dither = line.Has(Option::Dither)};

    if (command == Command::ToIco || command == Command::ToKtp || command == Command::ToPng) {
        if (line.operands.empty()) return UsageError(name + " needs at least one file");
        if (line.Has(Option::Output)) {
            // The directory is checked once, before any input is read. A missing "out.png" or an
            // existing plain file is a usage error and gives 2, while a missing "out" is taken for
            // a directory not yet made and gives 1.
            const PathKind kind = KindOfPath(line.output);
            const bool exists = kind != PathKind::Missing;
            // A picture's name, or any file that is there, is a file name given where a directory belongs.
            if ((exists && kind != PathKind::Directory) ||
                (!exists && KindOfName(line.output) != OutputKind::Unknown))
                return UsageError("-o takes a directory; the output names follow the inputs");
            if (!exists) {
                ReportFailure(line.output, "the output directory does not exist or is not a directory");
                return 1;
            }
        }
        // Only the batch commands watch for interrupts, and only after the checks above; the other
        // commands keep the default action and end at once.
        WatchInterrupts();
        // The values are matched to the members of ConvertOptions by position, so their order here
        // must follow the order there.
        ConvertOptions options{line.output, line.Has(Option::Sync),
                               static_cast<unsigned>(line.Number(Option::Jobs)), line.Has(Option::DosNames),
                               PictureOptionsOf(line, read)};
        const Target target = command == Command::ToIco   ? Target::Icon
                              : command == Command::ToKtp ? Target::Image
                                                          : Target::Png;
        return ConvertFiles(line.operands, target, options);
    }
    if (command == Command::Info) {
        if (line.operands.empty()) return UsageError("info needs at least one file");
        return ShowInfo(line.operands, line.Has(Option::Json));
    }
    if (command == Command::Thumbnail) {
        // The size has no default, so it is asked for before the operands are counted.
        if (!line.Has(Option::Size)) return UsageError("thumbnail needs -s SIZE");
        if (line.operands.size() != 2) return UsageError("thumbnail takes an input and an output");
        return WriteThumbnail(line.operands[0], line.Number(Option::Size), line.operands[1]);
    }
    // Only show, from-png and from-text get this far, and each takes a single input. show comes
    // first because it needs no output name.
    if (line.operands.size() != 1) return UsageError(name + " takes exactly one file");
    if (command == Command::Show) return ShowFile(line.operands[0], read);
    if (!line.Has(Option::Output)) return UsageError(name + " needs -o OUT");
    // The extension chooses what is made, in either case of letters: "a.KTP" is an image file and
    // "a.ico" an icon. A name without one, such as "-", is refused, so these two commands do not
    // write to standard output.
    const OutputKind out = KindOfName(line.output);
    if (out != OutputKind::Image && out != OutputKind::Icon)
        return UsageError(line.output + ": the output must end in .ktp or .ico");
    if (command == Command::FromPng) {
        // Sizes describe the entries of an icon, so with a .ktp output they are refused rather
        // than ignored.
        if (line.Has(Option::Sizes) && out != OutputKind::Icon)
            return UsageError("--sizes makes an icon: the output must end in .ico");
        return WriteFromPng(line.operands[0], line.output, PictureOptionsOf(line, read),
                            line.Has(Option::Sync));
    }
    // from-text is the one command left; another command added to the enum would fall through to
    // here unless it is handled above.
    return WriteFromText(line.operands[0], line.output, line.Has(Option::Sync));
}
