#pragma once
// What both systems' readers of the named files share (file_head_posix.cpp, file_head_windows.cpp):
// how much of a file is read, over one read call of the system's.
#include "picture_files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// One read of the system's into the bytes given: how many it gave (0 at the end), or why it failed.
struct ReadPiece {
    std::size_t count = 0;
    std::string error;
};
using ReadSome = std::function<ReadPiece(std::span<std::uint8_t>)>;

// A regular file of head.fileSize bytes, as far as limit.
void ReadRegular(const ReadSome& read, std::size_t limit, FileHead& head);

// A stream (standard input, a pipe), whose length is known only at its end.
void ReadStream(const ReadSome& read, std::size_t limit, FileHead& head);
