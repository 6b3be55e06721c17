#pragma once
// What a running process holds, read from the outside: its heap, its data, its resident memory and its
// open descriptors.
#include <sys/types.h>

namespace reliability {

struct ProcessSample {
    long heapKb = 0; // the [heap] mapping: what malloc took from the program break
    long dataKb = 0; // VmData: every private data mapping, the heap and malloc's own mappings included
    long rssKb = 0;  // VmRSS
    int descriptors = 0;
};

// Stops the process for the moment of the reading, so that the figures belong together.
ProcessSample SampleProcess(pid_t pid);

} // namespace reliability
