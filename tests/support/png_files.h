#pragma once
// PNG files put together chunk by chunk, and deflate streams bit by bit, for the tests of the PNG
// reader: each CRC and check value from zlib, none from the code under test.
#include "formats/png_codec.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace png_files {

using Bytes = std::vector<std::uint8_t>;

void PutBig32(Bytes& out, std::uint32_t v);

struct Chunk {
    std::string type;
    Bytes data;
};

// The signature, the chunks as given (each with its CRC) and IEND.
Bytes PngFile(const std::vector<Chunk>& chunks);

Chunk Header(std::uint32_t width, std::uint32_t height, int depth, int colourType, int interlace = 0);

Bytes Zlib(const Bytes& raw, int level = 9, int strategy = Z_DEFAULT_STRATEGY);

struct Pixel {
    std::uint8_t r, g, b, a;
};
Pixel PixelAt(const DecodedPicture& png, int x, int y);

// Deflate bits go least significant first; Huffman codes go most significant bit first.
struct BitWriter {
    Bytes bytes;
    int used = 8; // bits used of the last byte
    void Put(unsigned value, int bits);
    void PutCode(unsigned code, int bits);
};

// The canonical Huffman codes of the lengths, one a symbol (0 for a symbol without a code).
struct Code {
    unsigned bits = 0;
    int length = 0;
};
std::vector<Code> CanonicalCodes(const std::vector<int>& lengths);

} // namespace png_files
