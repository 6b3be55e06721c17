#pragma once
// The batch commands to-ico, to-ktp and to-png: each input to one output named after it.
#include "picture_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class Target { Icon, Image, Png };

struct ConvertOptions {
    std::string outDir;   // empty: beside each input
    bool durable = false; // --sync: every output on the disk before it takes its name
    ReadOptions read;
    int scale = 1;                           // to-png: each pixel as scale x scale
    unsigned jobs = 0;                       // files converted at once; 0 for one per core
    bool dosNames = false;                   // every output under a name DOS holds, clashes numbered
    std::vector<int> iconSizes;              // to-ico: one 32-bit entry per size; empty for our own icon
    std::optional<std::uint8_t> transparent; // to-ico with sizes, to-png: the colour that is see-through
};

// The output file for an input: same base name, the new extension in the case style of the old one;
// in outDir when it is not empty, else beside the input.
std::string OutputPathFor(const std::string& input, const std::string& outDir, Target target);

// The bytes an input becomes, or the reason it cannot.
struct Converted {
    std::vector<std::uint8_t> bytes;
    std::string error;
};
Converted ConvertBytes(const FileHead& input, Target target, const ConvertOptions& options);

// Returns the exit code: 0 when all went well, 1 when any file failed.
int ConvertFiles(const std::vector<std::string>& inputs, Target target, const ConvertOptions& options);
