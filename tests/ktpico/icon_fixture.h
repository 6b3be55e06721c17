/*
 * Builds icon and cursor files in memory, so tests can feed a reader depths, sizes and masks of
 * their choice. A test fills one Entry per picture and hands the list to IconFile, which writes
 * the directory and appends the bytes EntryBytes makes for each. Both write their numbers through
 * Put into buffers that start zeroed, so whatever is not set stays 0. Nothing checks the input:
 * the pixel list must cover width times height.
 */
#pragma once
// A small writer of icon and cursor files with bitmap entries, for layouts our own codec never writes.
#include "formats/colours.h"

#include <cstdint>
#include <vector>

namespace icon_fixture {

struct Entry {
    int width = 32;
    int height = 32;
    int bits = 4;
    std::vector<Rgb> palette{};          // 2^bits entries or fewer, for 1, 4 and 8 bits
    std::vector<std::uint32_t> pixels{}; // row-major from the top: palette indices, 0xAARRGGBB for 32 bits
    std::vector<bool> transparent{};     // the AND mask, row-major from the top; empty for all opaque
};

// Writes the low byte first: the value 40 in four bytes is 28 00 00 00 in hex. The buffer must
// already reach that far, and size is at most 4, the width of v.
inline void Put(std::vector<std::uint8_t>& b, std::size_t at, int size, std::uint32_t v) {
    for (int i = 0; i < size; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::vector<std::uint8_t> EntryBytes(const Entry& e) {
    // Rows are padded to whole four bytes: 32 pixels of 4 bits are 128 bits, so 16 bytes, and a
    // 16-pixel mask row takes 4 bytes, not 2.
    const std::size_t colourRow = (static_cast<std::size_t>(e.width) * e.bits + 31) / 32 * 4;
    const std::size_t maskRow = (static_cast<std::size_t>(e.width) + 31) / 32 * 4;
    const std::size_t paletteAt = 40, pixelsAt = paletteAt + 4 * e.palette.size();
    const std::size_t maskAt = pixelsAt + colourRow * e.height;
    std::vector<std::uint8_t> b(maskAt + maskRow * e.height, 0);
    Put(b, 0, 4, 40);
    Put(b, 4, 4, static_cast<std::uint32_t>(e.width));
    // The height counts the colour rows and the mask rows together, 64 for a picture of 32.
    Put(b, 8, 4, static_cast<std::uint32_t>(2 * e.height));
    Put(b, 12, 2, 1);
    Put(b, 14, 2, static_cast<std::uint32_t>(e.bits));
    // A full palette is written as 0, a shorter one by its count.
    Put(b, 32, 4,
        e.bits <= 8 && e.palette.size() < (1u << e.bits) ? static_cast<std::uint32_t>(e.palette.size()) : 0);
    for (std::size_t i = 0; i < e.palette.size(); ++i) {
        b[paletteAt + 4 * i] = e.palette[i].b;
        b[paletteAt + 4 * i + 1] = e.palette[i].g;
        b[paletteAt + 4 * i + 2] = e.palette[i].r;
    }
    for (int y = 0; y < e.height; ++y) {
        // Rows are stored from the bottom up, so y = 0 lands in the last one.
        const std::size_t row = pixelsAt + colourRow * static_cast<std::size_t>(e.height - 1 - y);
        const std::size_t mrow = maskAt + maskRow * static_cast<std::size_t>(e.height - 1 - y);
        for (int x = 0; x < e.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * e.width + x;
            const std::uint32_t v = e.pixels[i];
            if (e.bits == 32) {
                Put(b, row + 4 * static_cast<std::size_t>(x), 4, v); // blue, green, red, alpha
            } else if (e.bits == 24) {
                Put(b, row + 3 * static_cast<std::size_t>(x), 3, v); // blue, green, red
            } else {
                // The leftmost pixel takes the high bits: at 4 bits, x = 4 is shifted by 4 and x =
                // 5 by 0, both in byte 2. An index too large for the depth would spill into its
                // neighbour.
                const std::size_t bit = static_cast<std::size_t>(x) * e.bits;
                b[row + bit / 8] |= static_cast<std::uint8_t>(v << (8 - e.bits - bit % 8));
            }
            if (!e.transparent.empty() && e.transparent[i])
                b[mrow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return b;
}

// type 1 for an icon, 2 for a cursor.
inline std::vector<std::uint8_t> IconFile(int type, const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> file(6 + 16 * entries.size(), 0);
    Put(file, 2, 2, static_cast<std::uint32_t>(type));
    Put(file, 4, 2, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const auto data = EntryBytes(entries[k]);
        const std::size_t at = 6 + 16 * k;
        file[at] = static_cast<std::uint8_t>(entries[k].width);
        file[at + 1] = static_cast<std::uint8_t>(entries[k].height);
        Put(file, at + 8, 4, static_cast<std::uint32_t>(data.size()));
        // The offset is the file's size before the data is appended, so this must precede the loop
        // below. With two entries the first starts at 6 + 2 * 16 = 38.
        Put(file, at + 12, 4, static_cast<std::uint32_t>(file.size()));
        for (const std::uint8_t v : data) file.push_back(v);
    }
    return file;
}

} // namespace icon_fixture
