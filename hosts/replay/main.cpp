// replay PROGRAM SCRIPT [OPTIONS]: runs one of the programs headless on the virtual clock, with the
// script as its user.
#include "hosts/host_streams.h"
#include "hosts/replay/host_replay.h"
#include "programs/program_entries.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The exit code for the tool's own failures, the same number host_replay.cpp exits with when a
// shot cannot be written.
constexpr int ReplayFault = 125;

std::string ProgramIds() {
    std::string ids;
    for (const ProgramData& row : ProgramTable) ids += (ids.empty() ? "" : "|") + std::string(row.id);
    return ids;
}

// Returns the exit code, so that main can report and leave in one statement.
int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "replay: %s\n"
                 "usage: replay %s SCRIPT [--no-mouse-driver | --iret-mouse-driver] [--no-vga]\n"
                 "limits: a wait or a click lasts at most %lld ms, and all of a script's times add up to\n"
                 "        at most %lld ms; a type line takes memory in proportion to its length\n",
                 problem.c_str(), ProgramIds().c_str(), static_cast<long long>(ReplayLongestWaitMs),
                 static_cast<long long>(ReplayLongestScriptMs));
    return ReplayFault;
}

// An empty file gives an empty string, not a failure: copying nothing sets the fail bit on text,
// while only in is checked.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    StandardStreamsAsBytes();
    const ReplayCommandLine line = ParseReplayCommandLine({argv + 1, argv + argc});
    if (!line.error.empty()) return Usage(line.error);
    const ReplayOptions& options = line.options;
    // Exactly two entries once the error check above has passed, so both indexes below are valid.
    const std::vector<std::string>& positional = line.operands;

    void (*entry)() = positional[0] == ReplayHiddenProgram.data.id ? ReplayHiddenProgram.entry : nullptr;
    // Looked up second, so a hosted program wins should both ids match.
    if (const HostedProgram* program = FindHostedProgram(positional[0])) entry = program->entry;
    if (entry == nullptr) return Usage("unknown program " + positional[0]);

    // Read before the machine is powered on, so a wrong path fails early.
    const std::optional<std::string> script = ReadWhole(positional[1]);
    if (!script) {
        std::fprintf(stderr, "replay: cannot read %s\n", positional[1].c_str());
        return ReplayFault;
    }
    ReplaySetUp(options);
    if (const auto error = ReplayLoadScript(*script)) {
        std::fprintf(stderr, "replay: %s: %s\n", positional[1].c_str(), error->c_str());
        return ReplayFault;
    }
    // The process can end inside this call, through HostExit or the script's end in HostAdvance.
    // If the entry returns, main returns 0.
    entry();
}
