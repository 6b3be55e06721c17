#pragma once
// The grid text commands: show prints a picture as grid text, from-text writes grid text as a picture.
#include "formats/picture_bytes.h"

#include <string>

// Each returns the exit code: 0 when it went well, 1 when it failed.
int ShowFile(const std::string& path, const ReadOptions& options);
int WriteFromText(const std::string& gridPath, const std::string& outPath, bool durable);
