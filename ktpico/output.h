#pragma once
// What ktpico says and where its outputs go: failure lines, standard output, one output file.
#include "picture_files.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One line on standard error: "ktpico: WHAT: REASON".
void ReportFailure(const std::string& what, const std::string& reason);

// Writes bytes to standard output; false when that fails, as on a full disk.
bool WriteStandardOutput(std::span<const std::uint8_t> bytes);
// Writes bytes as path, or to standard output for "-"; the failure line is reported.
bool WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes, FileIdentity keep,
                 bool durable, const std::string& keptReason);
