/*
 * Turns the argument words into a checked CommandLine and builds the help and refusal texts,
 * guided by two constant tables, one of commands and one of options. ParseCommandLine takes the
 * command from the first word, then walks the rest, where Find supplies the row that tells how an
 * option's value is read. Only after that walk are the options held against the command, using the
 * same command sets that stand in the help entries. AloneOption is a separate search that needs no
 * command, so it has to come before ParseCommandLine, which would refuse a leading "--help" as an
 * unknown command. Errors travel back as text in the result; nothing here prints or exits.
 */
#include "ktpico/command_line.h"

#include <charconv>

namespace {

using enum Command;

// The commands that take many inputs and name the outputs after them, hence the ones with -o DIR,
// --dos-names and -j.
constexpr CommandSet Converts = Bit(ToIco) | Bit(ToKtp) | Bit(ToPng);
constexpr CommandSet Writes = Converts | Bit(FromPng) | Bit(FromText);
// The commands that accept --fit and --dither. The refusal text of those two options lists this
// set, so a change here changes that message too.
constexpr CommandSet Reads = Bit(ToKtp) | Bit(ToPng) | Bit(FromPng) | Bit(Show);
// Sets the lowest CommandCount bits: with 8 commands, 256 - 1 = 255.
constexpr CommandSet Every = (1u << CommandCount) - 1;

constexpr const char* Intro =
    "Usage: ktpico COMMAND [OPTIONS] FILE...\n"
    "Converts 32 x 32 pictures of 16 colours between image files (.ktp, 518 bytes), icons and cursors\n"
    "(.ico, .cur) and PNG. What a file is comes from its bytes, not its name; '-' reads standard input\n"
    "or writes standard output, and a pipe named as a file is read as standard input is.\n"
    "\n"
    "Commands:\n";

// Opens with a newline because the last option entry already ends its own line; the newline gives
// the blank line between them.
constexpr const char* Closing =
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

// Where the texts of --help begin: a command's after its name and operands, an option's after its name
// and value; a longer label stands on a line of its own.
constexpr std::size_t CommandColumn = 25;
constexpr std::size_t OptionColumn = 14;

} // namespace

// The row order is the order of the help text and of the names in refusals. Lookups compare the
// command field, so the order need not follow the enumeration. Each help text must end with a
// newline, which HelpEntry relies on.
const std::array<CommandRow, CommandCount> CommandTable = {{
    {ToIco, "to-ico", "FILE...",
     "make an icon file of each image file, beside it (an icon of the programs' own\n"
     "is copied as it is, under a new name)\n"
     "  ktpico to-ico ART/*.KTP -o ICONS\n"
     "  ktpico to-ico --sizes 16,32,48,256 --transparent 0 X.KTP\n"},
    {ToKtp, "to-ktp", "FILE...",
     "make an image file of each icon or cursor, beside it (an image file is copied\n"
     "as it is, under a new name)\n"
     "  ktpico to-ktp app.ico arrow.cur\n"},
    {ToPng, "to-png", "FILE...",
     "make a PNG of each picture as the programs show it\n"
     "  ktpico to-png --scale 8 - < X.KTP > X.png\n"},
    {FromPng, "from-png", "PNG -o OUT",
     "make an image or icon file of a PNG, by OUT's extension\n"
     "  ktpico from-png logo.png --fit --dither -o LOGO.ICO\n"
     "  ktpico from-png logo.png --fit --sizes 16,32,48 -o favicon.ico\n"},
    {Thumbnail, "thumbnail", "-s SIZE INPUT OUTPUT.png",
     "a PNG of the picture at a whole multiple of its size that fits SIZE\n"
     "  ktpico thumbnail -s 128 X.KTP x.png\n"},
    {Show, "show", "FILE",
     "print the picture as grid text\n"
     "  ktpico show app.ico\n"
     "  ktpico show <(unzip -p icons.zip app.ico)\n"},
    {FromText, "from-text", "GRID -o OUT",
     "write the grid text GRID as OUT, an image or icon file by its extension\n"
     "  ktpico from-text grid.txt -o X.KTP\n"},
    {Info, "info", "FILE...",
     "what each file is: an icon's entries, an image file's size words, what\n"
     "is broken, and whether to-ktp converts it (with --json: to_ktp is\n"
     "\"as-is\", \"fit\" for only with --fit, or \"no\")\n"
     "  ktpico info --json *.ico\n"},
}};

// {low} and {high} in a help text are the option's range.
const std::array<OptionRow, OptionCount> OptionTable = {{
    {.option = Option::Output,
     .name = "-o",
     .kind = ValueKind::Path,
     .needs = "a path",
     .refusal = "{command} takes no -o",
     .help = {{{"DIR", Converts,
                "to-ico, to-ktp, to-png: write the outputs into DIR; their names follow the inputs\n"},
               {"OUT", Bit(FromPng) | Bit(FromText),
                "from-text, from-png: the file to write (.ktp or .ico)\n"}}}},
    {.option = Option::DosNames,
     .name = "--dos-names",
     .help = {{{"", Converts,
                "to-ico, to-ktp, to-png: give every output a name DOS can hold, so that the programs\n"
                "list it (8.3, upper case); outputs that would share one are numbered in input order\n"
                "  ktpico to-ico --dos-names debian-12-amd64.ktp debian-12-arm64.ktp\n"
                "    writes DEBIAN~1.ICO and DEBIAN~2.ICO\n"}}}},
    {.option = Option::Jobs,
     .name = "-j",
     .kind = ValueKind::Number,
     .low = 1,
     .high = 1024,
     .needs = "a number of jobs",
     .help = {{{"N", Converts, "convert N files at once (default: one per processor core)\n"}}}},
    {.option = Option::Fit,
     .name = "--fit",
     .refusal = "--fit and --dither are for {commands}",
     .help = {{{"", Reads,
                "an icon without a 32 x 32 image, or a PNG of another size: scale the largest\n"
                "picture to 32 x 32 by averaging, over black\n"}}}},
    {.option = Option::Dither,
     .name = "--dither",
     .refusal = "--fit and --dither are for {commands}",
     .help = {{{"", Reads,
                "pictures of more than 16 colours: mix screen colours, each pixel from those of\n"
                "its own area, to look like the picture from a little way off\n"}}}},
    {.option = Option::Scale,
     .name = "--scale",
     .kind = ValueKind::Number,
     .low = 1,
     .high = 64,
     .needs = "a whole number",
     .help = {{{"N", Bit(ToPng), "to-png: each pixel as N x N pixels ({low} to {high})\n"}}}},
    {.option = Option::Sizes,
     .name = "--sizes",
     .kind = ValueKind::SizeList,
     .low = 16,
     .high = 256,
     .needs = "sizes",
     .after = ", each once, separated by commas (16,32,48,256)",
     .help = {{{"LIST", Bit(ToIco) | Bit(FromPng),
                "to-ico, from-png to an .ico: an icon for today's desktops instead of the 766-byte\n"
                "one, with a 32-bit picture for each size of the list ({low} to {high}, separated by\n"
                "commas), sharp from 32 up, averaged by area below; the 256 one is stored as PNG\n"}}}},
    {.option = Option::Transparent,
     .name = "--transparent",
     .kind = ValueKind::Number,
     .low = 0,
     .high = 15,
     .needs = "a colour",
     .help = {{{"N", Bit(ToIco) | Bit(FromPng) | Bit(ToPng),
                "to-ico and from-png with --sizes, to-png: colour N ({low} to {high}) becomes\n"
                "transparent\n"}}}},
    {.option = Option::Size,
     .name = "-s",
     .kind = ValueKind::Number,
     .low = 1,
     .high = 4096,
     .needs = "a size in pixels",
     .help = {{{"SIZE", Bit(Thumbnail), "thumbnail: the largest side the PNG may have\n"}}}},
    {.option = Option::Json,
     .name = "--json",
     .help = {{{"", Bit(Info), "info: one JSON document for scripts\n"}}}},
    {.option = Option::Sync,
     .name = "--sync",
     .refusal = "{command} writes no file: --sync is not for it",
     .help = {{{"", Writes,
                "make every output reach the disk before it takes its name, so that not even\n"
                "a power cut can leave it incomplete (slower; for removable media)\n"}}}},
    {.option = Option::Help,
     .name = "--help",
     .alias = "-h",
     .help = {{{"", Every, "show this text and exit\n"}}},
     .alone = true},
    {.option = Option::Version,
     .name = "--version",
     .help = {{{"", Every, "show the version and exit\n"}}},
     .alone = true},
}};

namespace {

// Replaces each occurrence of mark. The mark must not be empty, since find would then match at
// every position and the loop would not end.
std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
    // The search resumes behind the inserted text, so a replacement that contains the mark itself
    // is not expanded again.
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += by.size())
        text.replace(at, mark.size(), by);
    return text;
}

// "to-ico, to-ktp and to-png", in the order of the command table.
std::string CommandList(CommandSet set) {
    std::vector<std::string> names;
    for (const CommandRow& c : CommandTable)
        if (Takes(set, c.command)) names.push_back(c.name);
    std::string list;
    // The first name is tested first, so a single name gets no "and": one name gives "info", two
    // give "to-ico and from-png", and from three on commas stand before the final "and".
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return list;
}

// "  LABEL" and the text from column on, its later lines indented to column too; a label too long for
// the gap gets a line of its own.
std::string HelpEntry(const std::string& label, const std::string& text, std::size_t column) {
    std::string out = "  " + label;
    // At least one space must separate label and text. With column 14, "  --dos-names" has 13
    // characters and gets one space; "  --sizes LIST" has 14 and moves its text to the next line.
    out += out.size() + 1 <= column ? std::string(column - out.size(), ' ') : "\n" + std::string(column, ' ');
    // Copies line by line, newline included. The text must end with a newline: without one, end is
    // npos, end + 1 wraps to 0 and the copying starts over without end.
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        if (from > 0) out += std::string(column, ' ');
        out += text.substr(from, end - from + 1);
        from = end + 1;
    }
    return out;
}

// Accepts only a text that is a number from start to end. An empty text, a leading space or plus
// sign, "16px" and a number too large for int all fail. A number outside low..high has already
// been stored in value when false is returned, so callers must drop value on failure.
bool ParseNumber(const std::string& text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && value >= low && value <= high;
}

// "16,32,48,256": whole numbers from low to high, each once.
bool ParseList(const std::string& text, int low, int high, std::vector<int>& values) {
    // A repeated --sizes therefore replaces the earlier list instead of adding to it. After a
    // failure the list may hold the sizes read so far.
    values.clear();
    for (std::size_t from = 0;;) {
        // The last item has no comma behind it; min turns npos into the text's length. For "16,32"
        // the items end at 2 and 5, and 5 is the length, which ends the loop.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        int value = 0;
        // An empty item fails here too, so "16,,32" and a trailing comma as in "16," are refused.
        if (!ParseNumber(text.substr(from, comma - from), low, high, value)) return false;
        // Compares numbers, not spelling: "16,016" counts as a duplicate.
        for (int v : values)
            if (v == value) return false;
        values.push_back(value);
        if (comma == text.size()) return true;
        from = comma + 1;
    }
}

// Finds the option row for a word by name or alias, or null. The row lives in the constant table,
// so the pointer stays valid.
const OptionRow* Find(const std::string& word) {
    // An empty alias is skipped, as an empty argument, which AloneOption passes on, would
    // otherwise match it.
    for (const OptionRow& row : OptionTable)
        if (word == row.name || (*row.alias != '\0' && word == row.alias)) return &row;
    return nullptr;
}

// Builds the message from the row, so the range told is the range checked: "--scale needs a whole
// number from 1 to 64". A path has no range and gives "-o needs a path".
std::string ValueError(const OptionRow& row) {
    std::string text = std::string(row.name) + " needs " + row.needs;
    if (row.kind == ValueKind::Number || row.kind == ValueKind::SizeList)
        text += " from " + std::to_string(row.low) + " to " + std::to_string(row.high);
    return text + row.after;
}

std::string Refusal(const OptionRow& row, Command command) {
    // A row without its own wording gets the general one: --scale given to show yields "--scale is
    // for to-png", while -o given to info yields "info takes no -o".
    const std::string text = *row.refusal == '\0' ? "{name} is for {commands}" : row.refusal;
    const std::string commands = CommandList(CommandsOf(row));
    return Replaced(Replaced(Replaced(text, "{name}", row.name), "{commands}", commands), "{command}",
                    NameOf(command));
}

} // namespace

// Gives an empty string, not null, for a command without a row, so the result can be put into a
// text directly.
const char* NameOf(Command command) {
    for (const CommandRow& row : CommandTable)
        if (row.command == command) return row.name;
    return "";
}

const OptionRow& RowOf(Option option) {
    for (const OptionRow& row : OptionTable)
        if (row.option == option) return row;
    return OptionTable.front(); // every option has its row
}

// What the parser accepts follows from the help entries: -o has one entry for the three batch
// commands and one for from-png and from-text, and is allowed for all five. Changing an entry's
// commands changes the parsing as well. Only two entries are joined; a third would have to be
// added here.
CommandSet CommandsOf(const OptionRow& row) {
    return static_cast<CommandSet>(row.help[0].commands | row.help[1].commands);
}

// Finds the first option that stands alone, at any position and even without a valid command.
// Words are not paired with the options before them, so in "to-ico -o --help" the --help counts,
// though ParseCommandLine would take it as the path.
const OptionRow* AloneOption(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        // Behind "--" the words are operands, so a file named "--help" can still be given.
        if (a == "--") break;
        if (const OptionRow* row = Find(a); row != nullptr && row->alone) return row;
    }
    return nullptr;
}

// Expects the words without the program's name. On an error the result still carries whatever was
// parsed before it, so the error must be looked at first. The number of operands is not checked
// here.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    auto fail = [&line](std::string error) {
        line.error = std::move(error);
        return line;
    };
    if (args.empty()) return fail("no command given");
    const CommandRow* command = nullptr;
    for (const CommandRow& c : CommandTable)
        if (args[0] == c.name) command = &c;
    if (command == nullptr) return fail("unknown command '" + args[0] + "'");
    line.command = command->command;
    // The options in the order first given, whose commands are checked once every value is.
    std::vector<const OptionRow*> given;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is an operand, standard input or output. The length test comes before a[0],
        // so an empty word is never indexed; it becomes an operand as well.
        if (optionsEnded || a == "-" || a.size() < 2 || a[0] != '-') {
            line.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRow* row = Find(a);
        if (row == nullptr) return fail("unknown option '" + a + "'");
        // The option's enumeration value indexes both given and number, unlike the table, whose
        // order is free.
        const auto at = static_cast<std::size_t>(row->option);
        // Must precede the marking below, or the first path would already count as a repeat. Other
        // options may be repeated and the last value wins: "--scale 2 --scale 4" leaves 4.
        if (row->kind == ValueKind::Path && line.given[at]) return fail(a + " given more than once");
        if (!line.given[at]) given.push_back(row);
        line.given[at] = true;
        if (row->kind == ValueKind::None) continue;
        // The next word is the value whatever it looks like, so "-o -" names standard output and
        // "-o --fit" a path called "--fit". A missing or empty one is refused.
        if (i + 1 == args.size() || args[i + 1].empty()) return fail(ValueError(*row));
        // Steps past the value, so that the loop does not take it for an operand.
        const std::string& value = args[++i];
        const bool taken = row->kind == ValueKind::Path ? (line.output = value, true)
                           : row->kind == ValueKind::Number
                               ? ParseNumber(value, row->low, row->high, line.number[at])
                               : ParseList(value, row->low, row->high, line.sizes);
        if (!taken) return fail(ValueError(*row));
    }
    // Waiting until here lets a bad value or unknown option be reported first: "show --scale 0
    // X.KTP" complains about the range 1 to 64, not that --scale is for to-png.
    for (const OptionRow* row : given)
        if (!Takes(CommandsOf(*row), line.command)) return fail(Refusal(*row, line.command));
    return line;
}

std::string HelpText() {
    std::string text = Intro;
    for (const CommandRow& c : CommandTable)
        text += HelpEntry(std::string(c.name) + " " + c.usage, c.help, CommandColumn);
    text += "\nOptions:\n";
    for (const OptionRow& row : OptionTable)
        for (const OptionHelp& h : row.help) {
            // An option with a single help entry leaves the second one empty; -o fills both and is
            // listed twice, as "-o DIR" and "-o OUT".
            if (*h.text == '\0') continue;
            const std::string label = *h.value == '\0' ? row.name : std::string(row.name) + " " + h.value;
            // The range is filled in before the layout, so --scale reads "(1 to 64)" from the same
            // numbers ParseNumber checks.
            text += HelpEntry(label,
                              Replaced(Replaced(h.text, "{low}", std::to_string(row.low)), "{high}",
                                       std::to_string(row.high)),
                              OptionColumn);
        }
    return text + Closing;
}
