// ktpico: converts 32 x 32 16-colour pictures between image files (.ktp), icon files (.ico) and PNG,
// many at a time, and between either and grid text.
#include "convert.h"
#include "info.h"
#include "interrupt.h"
#include "output.h"
#include "png_commands.h"
#include "system.h"
#include "text_commands.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* HelpText =
    "Usage: ktpico COMMAND [OPTIONS] FILE...\n"
    "Converts 32 x 32 pictures of 16 colours between image files (.ktp, 518 bytes), icons and cursors\n"
    "(.ico, .cur) and PNG. What a file is comes from its bytes, not its name; '-' reads standard input\n"
    "or writes standard output, and a pipe named as a file is read as standard input is.\n"
    "\n"
    "Commands:\n"
    "  to-ico FILE...         make an icon file of each image file, beside it\n"
    "                           ktpico to-ico ART/*.KTP -o ICONS\n"
    "                           ktpico to-ico --sizes 16,32,48,256 --transparent 0 X.KTP\n"
    "  to-ktp FILE...         make an image file of each icon or cursor, beside it\n"
    "                           ktpico to-ktp app.ico arrow.cur\n"
    "  to-png FILE...         make a PNG of each picture as the programs show it\n"
    "                           ktpico to-png --scale 8 - < X.KTP > X.png\n"
    "  from-png PNG -o OUT    make an image or icon file of a PNG, by OUT's extension\n"
    "                           ktpico from-png logo.png --fit --dither -o LOGO.ICO\n"
    "  thumbnail -s SIZE INPUT OUTPUT.png\n"
    "                         a PNG of the picture at a whole multiple of its size that fits SIZE\n"
    "                           ktpico thumbnail -s 128 X.KTP x.png\n"
    "  show FILE              print the picture as grid text\n"
    "                           ktpico show app.ico\n"
    "                           ktpico show <(unzip -p icons.zip app.ico)\n"
    "  from-text GRID -o OUT  write the grid text GRID as OUT, an image or icon file by its extension\n"
    "                           ktpico from-text grid.txt -o X.KTP\n"
    "  info FILE...           what each file is: an icon's entries, an image file's size words, what\n"
    "                         is broken, and whether to-ktp converts it (with --json: to_ktp is\n"
    "                         \"as-is\", \"fit\" for only with --fit, or \"no\")\n"
    "                           ktpico info --json *.ico\n"
    "\n"
    "Options:\n"
    "  -o DIR      to-ico, to-ktp, to-png: write the outputs into DIR; their names follow the inputs\n"
    "  -o OUT      from-text, from-png: the file to write (.ktp or .ico)\n"
    "  --dos-names to-ico, to-ktp, to-png: give every output a name DOS can hold, so that the programs\n"
    "              list it (8.3, upper case); outputs that would share one are numbered in input order\n"
    "                ktpico to-ico --dos-names debian-12-amd64.ktp debian-12-arm64.ktp\n"
    "                  writes DEBIAN~1.ICO and DEBIAN~2.ICO\n"
    "  -j N        convert N files at once (default: one per processor core)\n"
    "  --fit       an icon without a 32 x 32 image, or a PNG of another size: scale the largest\n"
    "              picture to 32 x 32 by averaging, over black\n"
    "  --dither    pictures of more than 16 colours: mix screen colours, each pixel from those of\n"
    "              its own area, to look like the picture from a little way off\n"
    "  --scale N   to-png: each pixel as N x N pixels (1 to 64)\n"
    "  --sizes LIST\n"
    "              to-ico: an icon for today's desktops instead of the 766-byte one, with a 32-bit\n"
    "              picture for each size of the list (16 to 256, separated by commas), scaled pixel\n"
    "              by pixel; the 256 one is stored as PNG\n"
    "  --transparent N\n"
    "              to-ico with --sizes, to-png: colour N (0 to 15) becomes transparent\n"
    "  -s SIZE     thumbnail: the largest side the PNG may have\n"
    "  --json      info: one JSON document for scripts\n"
    "  --sync      make every output reach the disk before it takes its name, so that not even\n"
    "              a power cut can leave it incomplete (slower; for removable media)\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Icons and cursors: of an icon with several images the 32 x 32 one with the most colours is taken.\n"
    "Colours map as a person sees them: the icons' own palette exactly, the classic 16-colour palette\n"
    "role for role (its dark red is red), any other colour to the nearest of the 16; transparent pixels\n"
    "become black (colour 0), partly transparent ones are blended over black.\n"
    "\n"
    "Outputs keep the base name of their input; the new extension follows the case of the old one.\n"
    "A batch of image or icon files whose outputs the programs would not list (names that are not\n"
    "8.3) says so in one warning line; --dos-names gives them names the programs list.\n"
    "An existing output is replaced only once the new file is complete; two inputs never write one\n"
    "output. A batch goes on past a file it refuses and ends with a summary line.\n"
    "\n"
    "Grid text: 32 lines of 32 hex digits 0-9 and A-F, the colour indices of the rows from the\n"
    "top; lines starting with '#' and blank lines are ignored.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any failed, 2 for a usage error.\n";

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

bool ParseNumber(const std::string& text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && value >= low && value <= high;
}

// "16,32,48,256": whole numbers from 16 to 256, each once.
bool ParseSizes(const std::string& text, std::vector<int>& sizes) {
    sizes.clear();
    for (std::size_t from = 0;;) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        int size = 0;
        if (!ParseNumber(text.substr(from, comma - from), 16, 256, size)) return false;
        for (int s : sizes)
            if (s == size) return false;
        sizes.push_back(size);
        if (comma == text.size()) return true;
        from = comma + 1;
    }
}

struct CommandLine {
    std::string command;
    std::string output;
    bool hasOutput = false;
    bool sync = false;
    bool json = false;
    bool dosNames = false;
    int scale = 0; // 0 when not given
    int size = 0;
    int jobs = 0;
    std::vector<int> sizes;
    int transparent = -1; // -1 when not given
    ReadOptions read;
    std::vector<std::string> operands;
};

constexpr const char* Commands[] = {"to-ico",    "to-ktp", "to-png",    "from-png",
                                    "thumbnail", "show",   "from-text", "info"};

bool Is(const std::string& command, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (command == n) return true;
    return false;
}

// Parses the options after the command; returns an empty text or the usage error.
std::string ParseOptions(const std::vector<std::string>& args, CommandLine& line) {
    bool optionsEnded = false;
    auto valueOf = [&args](std::size_t& i, std::string& value) {
        if (i + 1 == args.size() || args[i + 1].empty()) return false;
        value = args[++i];
        return true;
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (optionsEnded || a == "-" || a.size() < 2 || a[0] != '-') {
            line.operands.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "-o") {
            if (line.hasOutput) return "-o given more than once";
            if (!valueOf(i, line.output)) return "-o needs a path";
            line.hasOutput = true;
        } else if (a == "--sync") {
            line.sync = true;
        } else if (a == "--fit") {
            line.read.fit = true;
        } else if (a == "--dither") {
            line.read.dither = true;
        } else if (a == "--json") {
            line.json = true;
        } else if (a == "--dos-names") {
            line.dosNames = true;
        } else if (a == "--scale") {
            if (!valueOf(i, value) || !ParseNumber(value, 1, 64, line.scale))
                return "--scale needs a whole number from 1 to 64";
        } else if (a == "-s") {
            if (!valueOf(i, value) || !ParseNumber(value, 1, 4096, line.size))
                return "-s needs a size in pixels from 1 to 4096";
        } else if (a == "--sizes") {
            if (!valueOf(i, value) || !ParseSizes(value, line.sizes))
                return "--sizes needs sizes from 16 to 256, each once, separated by commas (16,32,48,256)";
        } else if (a == "--transparent") {
            if (!valueOf(i, value) || !ParseNumber(value, 0, 15, line.transparent))
                return "--transparent needs a colour from 0 to 15";
        } else if (a == "-j") {
            if (!valueOf(i, value) || !ParseNumber(value, 1, 1024, line.jobs))
                return "-j needs a number of jobs from 1 to 1024";
        } else {
            return "unknown option '" + a + "'";
        }
    }
    // Each option only where it means something.
    const std::string& c = line.command;
    const bool converts = Is(c, {"to-ico", "to-ktp", "to-png"});
    if (line.sync && !converts && !Is(c, {"from-png", "from-text"}))
        return c + " writes no file: --sync is not for it";
    if (line.hasOutput && !converts && !Is(c, {"from-png", "from-text"})) return c + " takes no -o";
    if ((line.read.fit || line.read.dither) && !Is(c, {"to-ktp", "to-png", "from-png", "show"}))
        return "--fit and --dither are for to-ktp, to-png, from-png and show";
    if (line.scale != 0 && c != "to-png") return "--scale is for to-png";
    if (line.size != 0 && c != "thumbnail") return "-s is for thumbnail";
    if (line.json && c != "info") return "--json is for info";
    if (!line.sizes.empty() && c != "to-ico") return "--sizes is for to-ico";
    if (line.transparent >= 0 && c != "to-ico" && c != "to-png")
        return "--transparent is for to-ico and to-png";
    if (line.jobs != 0 && !converts) return "-j is for to-ico, to-ktp and to-png";
    if (line.dosNames && !converts) return "--dos-names is for to-ico, to-ktp and to-png";
    return {};
}

} // namespace

int main(int argc, char** argv) {
    PrepareProcess();
    std::vector<std::string> args = CommandArguments(argc, argv);
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") return PrintText(HelpText);
        if (a == "--version") return PrintText(std::string("ktpico ") + KTPICO_VERSION + "\n");
    }
    if (args.empty()) return UsageError("no command given");

    CommandLine line;
    line.command = args[0];
    bool known = false;
    for (const char* c : Commands) known = known || line.command == c;
    if (!known) return UsageError("unknown command '" + line.command + "'");
    if (const std::string error = ParseOptions(args, line); !error.empty()) return UsageError(error);
    if (line.transparent >= 0 && line.command == "to-ico" && line.sizes.empty()) {
        std::fprintf(stderr, "ktpico: --transparent needs --sizes or to-png: the 766-byte icon has no "
                             "transparency\n");
        return 2;
    }
    const std::string& command = line.command;

    if (Is(command, {"to-ico", "to-ktp", "to-png"})) {
        if (line.operands.empty()) return UsageError(command + " needs at least one file");
        if (line.hasOutput) {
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
        WatchInterrupts();
        ConvertOptions options{line.output,
                               line.sync,
                               line.read,
                               line.scale == 0 ? 1 : line.scale,
                               static_cast<unsigned>(line.jobs),
                               line.dosNames,
                               line.sizes,
                               std::nullopt};
        if (line.transparent >= 0) options.transparent = static_cast<std::uint8_t>(line.transparent);
        const Target target = command == "to-ico"   ? Target::Icon
                              : command == "to-ktp" ? Target::Image
                                                    : Target::Png;
        return ConvertFiles(line.operands, target, options);
    }
    if (command == "info") {
        if (line.operands.empty()) return UsageError("info needs at least one file");
        return ShowInfo(line.operands, line.json);
    }
    if (command == "thumbnail") {
        if (line.size == 0) return UsageError("thumbnail needs -s SIZE");
        if (line.operands.size() != 2) return UsageError("thumbnail takes an input and an output");
        return WriteThumbnail(line.operands[0], line.size, line.operands[1]);
    }
    if (line.operands.size() != 1) return UsageError(command + " takes exactly one file");
    if (command == "show") return ShowFile(line.operands[0], line.read);
    if (!line.hasOutput) return UsageError(command + " needs -o OUT");
    const OutputKind out = KindOfName(line.output);
    if (out != OutputKind::Image && out != OutputKind::Icon)
        return UsageError(line.output + ": the output must end in .ktp or .ico");
    if (command == "from-png") return WriteFromPng(line.operands[0], line.output, line.read, line.sync);
    return WriteFromText(line.operands[0], line.output, line.sync);
}
