#pragma once
// Until the shared names library reaches this branch: the same two functions, for the import entry
// alone. Upper case, 8.3; a character DOS refuses becomes '_', spaces and all dots but the last are
// dropped; clashes (case ignored) become six characters and ~N.
#include <span>
#include <string>
#include <string_view>
#include <vector>

std::string DosNameOf(std::string_view longName);
std::vector<std::string> DosNamesOf(std::span<const std::string> longNames);
