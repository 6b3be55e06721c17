#pragma once
// EXIT: the dissolve into black blocks, back to the start directory, text mode, exit code 0.
// A refused change back is the run-time error report, still in graphics mode.
#include <string_view>

[[noreturn]] void ExitProgramTo(std::string_view startDirectory);
