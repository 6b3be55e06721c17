#pragma once
// Headless host: a virtual clock and a scripted user (the script format of the replay tool).
#include "platform/machine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The replay tool's options are the machine's: which mouse driver, whether there is a VGA.
using ReplayOptions = MachineOptions;

// One wait or click: about eleven days, any longer is a typing error. The whole script: about thirty
// years, far inside the clock's range, so that no sum of waits can wrap.
inline constexpr std::int64_t ReplayLongestWaitMs = 1'000'000'000;
inline constexpr std::int64_t ReplayLongestScriptMs = 1'000'000'000'000;

// The tool's command line after its own name: the machine's options and the operands, a program and a
// script; error says what is wrong with it (empty when nothing is).
struct ReplayCommandLine {
    ReplayOptions options;
    std::vector<std::string> operands;
    std::string error;
};
ReplayCommandLine ParseReplayCommandLine(const std::vector<std::string_view>& arguments);

// Parses a script; on a bad line returns "line N: what is wrong" and loads nothing.
std::optional<std::string> ReplayLoadScript(std::string_view script);
// Powers the machine on as the options say (the virtual clock at 0).
// Also forgets any script loaded before, so a run's script is loaded after it.
void ReplaySetUp(const ReplayOptions& options);
// The script time at which the script runs out; the program is stopped there with exit code 0.
std::int64_t ReplayScriptEndUs();
