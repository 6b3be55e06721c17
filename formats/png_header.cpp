/*
 * Recognises a PNG and reads its header fields without decoding it, then judges from them whether
 * the file could hold its pixels. ReadPngHeader's ok promises only a well-placed header chunk with
 * a known colour type and a depth above zero: a width of 0 still passes, so callers check the size
 * themselves.
 */
#include "formats/png_codec.h"

#include <algorithm>

namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Big32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The 0 for an unknown colour type makes bitsPerPixel 0, which leaves ok false.
int SamplesOf(int colourType) {
    switch (colourType) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 3:
        return 1;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::equal(std::begin(Signature), std::end(Signature), bytes.begin());
}

PngHeader ReadPngHeader(std::span<const std::uint8_t> bytes) {
    PngHeader h;
    // Signature, then the header chunk: length 13, "IHDR", width, height, depth, colour type.
    if (!IsPng(bytes) || bytes.size() < 8 + 8 + 13) return h;
    if (Big32(bytes, 8) != 13 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) return h;
    h.width = Big32(bytes, 16);
    h.height = Big32(bytes, 20);
    h.bitDepth = bytes[24];
    h.colourType = bytes[25];
    h.bitsPerPixel = h.bitDepth * SamplesOf(h.colourType);
    h.ok = h.bitsPerPixel > 0;
    return h;
}

// Filter bytes and row padding are left out and the whole file counts as data, so the test errs
// towards letting a file through. A 32 x 32 picture at 32 bits needs at least 4096 bytes inflated.
bool PngRowsCannotFit(std::span<const std::uint8_t> bytes, const PngHeader& header) {
    const std::uint64_t leastRowBytes = static_cast<std::uint64_t>(header.width) * header.height *
                                        static_cast<unsigned>(header.bitsPerPixel) / 8;
    return leastRowBytes / DeflateMostOut > bytes.size();
}
