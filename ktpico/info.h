#pragma once
// The info command: what each file is, for a person or, with json, for a script.
#include <string>
#include <vector>

// Returns the exit code: 0 when no file is broken, 1 when any is.
int ShowInfo(const std::vector<std::string>& paths, bool json);
