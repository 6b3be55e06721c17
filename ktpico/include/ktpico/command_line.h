#pragma once
// ktpico's command line: its commands and its options, each written once in a table that the parser
// and --help both read.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class Command { ToIco, ToKtp, ToPng, FromPng, Thumbnail, Show, FromText, Info };
inline constexpr std::size_t CommandCount = 8;

// A set of commands, one bit each.
using CommandSet = std::uint16_t;
constexpr CommandSet Bit(Command c) {
    return static_cast<CommandSet>(1u << static_cast<unsigned>(c));
}
constexpr bool Takes(CommandSet set, Command c) {
    return (set & Bit(c)) != 0;
}

struct CommandRow {
    Command command;
    const char* name;  // "to-ico"
    const char* usage; // what follows the name in --help: "FILE..."
    const char* help;  // what it does, then its examples indented by two; lines end in '\n'
};
// In the order --help lists them.
extern const std::array<CommandRow, CommandCount> CommandTable;
const char* NameOf(Command command);

enum class Option {
    Output,
    DosNames,
    Jobs,
    Fit,
    Dither,
    Scale,
    Sizes,
    Transparent,
    Size,
    Json,
    Sync,
    Help,
    Version
};
inline constexpr std::size_t OptionCount = 13;

enum class ValueKind {
    None,     // a switch
    Path,     // any text but an empty one
    Number,   // a whole number from low to high
    SizeList, // whole numbers from low to high, each once, separated by commas
};

// One line of --help for an option: the name of its value there, the commands it is about, its text.
struct OptionHelp {
    const char* value = ""; // "DIR"; empty for a switch
    CommandSet commands = 0;
    const char* text = ""; // lines end in '\n'; those after the first are indented as the first
};

struct OptionRow {
    Option option;
    const char* name;       // "--scale"
    const char* alias = ""; // another spelling, or empty
    ValueKind kind = ValueKind::None;
    int low = 0, high = 0; // the range of a number, or of each number of a list
    // The usage error for a bad or missing value: NAME needs NEEDS, then " from LOW to HIGH" for
    // numbers, then AFTER.
    const char* needs = "";
    const char* after = "";
    // Given to a command outside those of its help lines: "{name} is for {commands}" when empty, else
    // this text with {command} for the command given and {commands} for those that take it.
    const char* refusal = "";
    std::array<OptionHelp, 2> help{}; // a second line has an empty text when there is none
    // Taken before any command and answered alone (--help, --version): every command then.
    bool alone = false;
};
// In the order --help lists them.
extern const std::array<OptionRow, OptionCount> OptionTable;

const OptionRow& RowOf(Option option);
// The commands that take the option: those its help lines are about.
CommandSet CommandsOf(const OptionRow& row);

// A command line as parsed: the command, which options were given and their values, the operands; or
// the usage error.
struct CommandLine {
    Command command = Command::ToIco;
    std::array<bool, OptionCount> given{};
    std::array<int, OptionCount> number{}; // the value of each Number option given
    std::string output;                    // -o
    std::vector<int> sizes;                // --sizes
    std::vector<std::string> operands;
    std::string error; // the usage error; empty when the line was taken
    bool Has(Option o) const { return given[static_cast<std::size_t>(o)]; }
    int Number(Option o) const { return number[static_cast<std::size_t>(o)]; }
};

// The words after the program's name, the command first. An option a command does not take is a usage
// error; so is a value out of its range.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The option answered alone (--help or --version) among args before any "--", if any.
const OptionRow* AloneOption(const std::vector<std::string>& args);

// What --help prints.
std::string HelpText();
