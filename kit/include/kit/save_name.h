#pragma once
// The names SAVE accepts as typed: a base name to which the program adds its extension.
#include <string_view>

// False for a name that could not become a file in the current directory: empty, or holding a path
// separator, a drive colon, a wildcard, a reserved character or a control character.
bool SaveNameAcceptable(std::string_view baseName);
