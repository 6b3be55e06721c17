#pragma once
// Icon and cursor files of any layout: the directory, each entry as the image data itself describes
// it, and the pixels of one entry. Pure functions over bytes. Every size, offset and count is checked
// against the bytes that are there before anything is allocated or read.
#include "png_codec.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class EntryFormat : std::uint8_t { Bitmap, Png };

struct IconEntryInfo {
    int number = 0; // counted from 1, as messages name it
    // From the directory; a width or height of 0 there means 256.
    int listedWidth = 0;
    int listedHeight = 0;
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0;
    // From the image data.
    EntryFormat format = EntryFormat::Bitmap;
    int width = 0;
    int height = 0;
    int bitCount = 0;    // bits a pixel (a PNG's depth times its samples)
    int paletteSize = 0; // bitmap colours, from colours used or 2^bits
    bool hasMask = true; // a 32-bit bitmap may end without its AND mask
    std::string problem; // why the entry cannot be decoded; empty when it can
};

struct IconDirectory {
    bool isCursor = false;
    std::vector<IconEntryInfo> entries;
    std::string error; // why the file is not a readable icon or cursor; empty when it is
};

// Type 1 (icon) or 2 (cursor). A file whose directory or entries point outside it is refused with
// the field, its value and what the file holds; an entry whose data cannot be decoded is kept with
// its problem.
IconDirectory ReadIconDirectory(std::span<const std::uint8_t> bytes);

// The entry's pixels: a transparent pixel has alpha 0 (from the AND mask, or the alpha channel of a
// 32-bit bitmap that has one).
DecodedPicture DecodeIconEntry(std::span<const std::uint8_t> bytes, const IconEntryInfo& entry);

// The picture of an icon or cursor file: its 32 x 32 entry with the most colours, or with fit the
// largest entry scaled to 32 x 32 by area averaging over black. A file without a 32 x 32 entry is
// refused with what it holds.
struct IconPicture {
    bool isCursor = false;
    RgbaPicture picture; // 32 x 32 when error is empty
    std::string error;
};
IconPicture ReadIconPicture(std::span<const std::uint8_t> bytes, bool fit);

// "32 x 32 4-bit", "256 x 256 32-bit PNG"
std::string DescribeEntry(const IconEntryInfo& entry);
