#pragma once
// What the DOS units share: the failure bookkeeping, the mapping of DOS paths onto the host's file
// system and the 8.3 name rules. Not for use outside platform/dos*.cpp.
#include "dos_host.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

// Remembers why an operation failed and returns its number; ClearFailure starts the next operation.
int Refuse(int code, std::string_view reason);
// Remembers the host's reason and turns errno into the run-time error number.
int Fail(int fallback, int err = errno);
void ClearFailure();

char Upper(char c);
std::string UpperCase(std::string_view text);
bool SameNoCase(std::string_view a, std::string_view b);

// The eleven-character form DOS compares: name padded to 8, extension to 3; in a mask "*" fills the
// rest of its part with "?".
std::array<char, 11> FcbForm(std::string_view name);
bool MatchesMask(const std::array<char, 11>& mask, std::string_view name);

// The entry of dir whose name matches without regard to case: the exact spelling first, then the first
// of the right kind in directory order, else any match (so the caller sees the wrong kind). Returns 0 or
// the error of reading the directory.
int FindEntry(const std::string& dir, std::string_view name, EntryKind kind,
              std::optional<std::string>& found);
// The host directory and the name of a DOS file path; a missing name is "path not found" as DOS has it.
int ResolveFile(std::string_view path, std::string& hostDir, std::string& name);
