#pragma once
// Reading the files named on the command line: as much of a file as ktpico takes, what is too large for
// it, and the pictures of what was read.
#include "formats/picture_bytes.h"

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
// "1,234 bytes", or for a stream past the limit "more than 33,554,432 bytes".
std::string LengthText(const FileHead& file);

// The pictures of a file as read; an icon or PNG longer than what was read is refused as too large.
LoadedPicture GridOfImageFile(const FileHead& file);
LoadedPicture GridOfIconFile(const FileHead& file, const ReadOptions& options);
LoadedPicture GridOfPngFile(const FileHead& file, const ReadOptions& options);
LoadedPicture GridOfAnyFile(const FileHead& file, const ReadOptions& options);

enum class OutputKind { Unknown, Image, Icon, Png };
// By the extension of the name, without regard to case.
OutputKind KindOfName(const std::string& path);

// Where the user gave a picture to the command for another kind: the command that takes it.
std::string WrongCommand(PictureKind kind);
