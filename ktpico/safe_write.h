#pragma once
// Writing files whole or not at all.
#include "picture_files.h"

#include <cstdint>
#include <span>
#include <string>

struct WriteResult {
    std::string error;   // why it failed, empty on success
    bool isKept = false; // target is the file that must stay: nothing was written
};

// Writes bytes as target, whole or not at all: the new file takes the name only once complete, and an
// earlier file of that name stays as it was until then. Never replaces the file keep (the input).
// With durable, the file is on the disk before it takes the name.
WriteResult WriteWhole(const std::string& target, std::span<const std::uint8_t> bytes, FileIdentity keep,
                       bool durable);

// Whether path names the file id.
bool IsFile(const std::string& path, FileIdentity id);

// Many outputs with --sync reach the disk a batch at a time, before they take their names:

// A file written under a temporary name beside its target, waiting to be renamed over it.
struct PendingWrite {
    std::string target;
    std::string temp;
    std::string error; // set when this write failed; the temporary is gone then
};

// Writes bytes to a fresh temporary file beside target and closes it. With syncNow the data is made
// durable first; otherwise CommitWrites can do that for a whole batch at once.
PendingWrite BeginWrite(const std::string& target, std::span<const std::uint8_t> bytes, bool syncNow);

// Renames every good temporary over its target, after one flush of the batch when flushFirst; a
// failure removes the temporary and leaves any earlier file of that name as it was.
void CommitWrites(std::span<PendingWrite> writes, bool flushFirst);

// Removes the temporaries of writes that were begun but not committed.
void AbandonWrites(std::span<PendingWrite> writes);
