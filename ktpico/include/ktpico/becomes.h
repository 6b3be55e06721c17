#pragma once
// What a file becomes: the picture its bytes hold and the file each conversion makes of it, or why not.
// Over bytes alone, no files and no threads: the command line reads and writes the files, the page hands
// in what was dropped on it.
#include "formats/picture_bytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What was read of one file: all of it, or the first bytes of a longer one.
struct FileBytes {
    std::span<const std::uint8_t> bytes;
    std::uint64_t fileSize = 0; // the whole length, which may exceed bytes.size()
    // A stream (standard input, a pipe) that went on past what was read: its length is not known, only
    // that it is more than bytes.size(); fileSize is then one more.
    bool lengthUnknown = false;
};
// A file read whole.
inline FileBytes WholeFile(std::span<const std::uint8_t> bytes) {
    return {bytes, bytes.size(), false};
}

// "1,234 bytes", or for a stream past the limit "more than 33,554,432 bytes".
std::string LengthText(const FileBytes& file);

// The pictures of a file as read; an icon or PNG longer than what was read is refused as too large.
LoadedPicture GridOfImageFile(const FileBytes& file);
LoadedPicture GridOfIconFile(const FileBytes& file, const ReadOptions& options);
LoadedPicture GridOfPngFile(const FileBytes& file, const ReadOptions& options);
LoadedPicture GridOfAnyFile(const FileBytes& file, const ReadOptions& options);

// Where the user gave a picture to the command for another kind: the command that takes it.
std::string WrongCommand(PictureKind kind);

// What to-ico, to-ktp and to-png make.
enum class Target { Icon, Image, Png };

struct PictureOptions {
    ReadOptions read;
    int scale = 1;                           // to-png: each pixel as scale x scale
    std::vector<int> iconSizes;              // to-ico: one 32-bit entry per size; empty for our own icon
    std::optional<std::uint8_t> transparent; // to-ico with sizes, to-png: the colour that is see-through
};

// The bytes an input becomes, or the reason it cannot.
struct Converted {
    std::vector<std::uint8_t> bytes;
    std::string error;
    int line = 0; // the line of grid text a refusal is about; 0 for any other
    // The input's own bytes, for a copy under a new name: to-ktp of an image file, to-ico of an icon of
    // the programs' own layout and palette. Whoever writes it refuses to write it over the input itself.
    bool copy = false;
};
Converted ConvertBytes(const FileBytes& input, Target target, const PictureOptions& options);

// from-png: the image file a PNG becomes, or an icon when icon: with iconSizes one for today's desktops
// (transparent as to-ico takes it), else our own.
Converted FromPngBytes(const FileBytes& png, const PictureOptions& options, bool icon);
// thumbnail: a PNG of the picture at a whole multiple of its size that fits size pixels.
Converted ThumbnailBytes(const FileBytes& input, int size);
// show: the picture as grid text.
Converted GridTextBytes(const FileBytes& input, const ReadOptions& options);
// from-text: grid text as an image file, or as our own icon when icon.
Converted FromGridTextBytes(std::span<const std::uint8_t> text, bool icon);
