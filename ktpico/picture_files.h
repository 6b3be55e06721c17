#pragma once
// Reading the files named on the command line: as much of a file as ktpico takes, what is too large for
// it, and the pictures of what was read.
#include "ktpico/becomes.h"

#include <cstdint>
#include <string>
#include <vector>

// Which file a name is: its device and its number there (on Windows its volume and its file index).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

struct FileHead {
    std::vector<std::uint8_t> bytes; // at most the limit asked for
    std::uint64_t fileSize = 0;      // the whole length, which may exceed bytes.size()
    // A stream (standard input, a pipe) that went on past the limit: its length is not known, only
    // that it is more than bytes.size(); fileSize is then one more.
    bool lengthUnknown = false;
    FileIdentity identity;
    std::string error; // empty when the file was read
};

// Reads up to limit bytes of a regular file, of standard input for "-" or of a named pipe; error says
// why it could not ("not found", ...).
FileHead ReadFileHead(const std::string& path, std::size_t limit);
// The bytes read, for what they become.
inline FileBytes BytesOf(const FileHead& head) {
    return {head.bytes, head.fileSize, head.lengthUnknown};
}

enum class OutputKind { Unknown, Image, Icon, Png };
// By the extension of the name, without regard to case.
OutputKind KindOfName(const std::string& path);
