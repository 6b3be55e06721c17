#pragma once
// The batch commands to-ico, to-ktp and to-png: each input to one output named after it.
#include "picture_files.h"

#include <string>
#include <vector>

struct ConvertOptions {
    std::string outDir;    // empty: beside each input
    bool durable = false;  // --sync: every output on the disk before it takes its name
    unsigned jobs = 0;     // files converted at once; 0 for one per core
    bool dosNames = false; // every output under a name DOS holds, clashes numbered
    PictureOptions picture;
};

// The output file for an input: same base name, the new extension in the case style of the old one;
// in outDir when it is not empty, else beside the input.
std::string OutputPathFor(const std::string& input, const std::string& outDir, Target target);

// Returns the exit code: 0 when all went well, 1 when any file failed.
int ConvertFiles(const std::vector<std::string>& inputs, Target target, const ConvertOptions& options);
