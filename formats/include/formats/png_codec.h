#pragma once
// PNG bytes to pixels and back, from and to bytes in memory: through libpng natively (png_codec.cpp), by
// the reader and writer of our own on the page (png_codec_own.cpp), chosen at link time. No files.
#include "colours.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// width x height pixels of red, green, blue, alpha, row 0 the top row.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The first eight bytes of every PNG file.
bool IsPng(std::span<const std::uint8_t> bytes);

// What the header chunk says, read without decoding; ok is false when there is no header chunk.
struct PngHeader {
    bool ok = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;   // 0 grey, 2 colour, 3 indexed, 4 grey and alpha, 6 colour and alpha
    int bitsPerPixel = 0; // bit depth times the samples a pixel
};
PngHeader ReadPngHeader(std::span<const std::uint8_t> bytes);

// The largest picture decoded: no icon comes near it, and it bounds the memory a forged header takes.
inline constexpr std::uint64_t PngPixelLimit = 1u << 24;

// Deflate gives at most 258 bytes for two bits: no zlib stream comes out longer than this many times
// itself.
inline constexpr std::size_t DeflateMostOut = 1032;

// Whether bytes, the whole file inflated at deflate's most, are too few for the rows its header
// claims: such a file runs out of data, and a reader need not make room for its picture. For a header
// of at most PngPixelLimit pixels.
bool PngRowsCannotFit(std::span<const std::uint8_t> bytes, const PngHeader& header);

// The largest block libpng needs for a sound file of bytes, width pixels wide: the file itself, a row
// of the widest pixels, or the 8 MB libpng unpacks a chunk's text into, with some to spare. libpng
// makes room for a chunk as long as its length says, and clears it, before reading a byte of it: a
// larger block is for a chunk that runs past the end of the file.
inline constexpr std::size_t LibpngTextLimit = 8'000'000;
std::size_t LibpngLargestBlock(std::span<const std::uint8_t> bytes, std::uint32_t width);

struct DecodedPng {
    RgbaPicture picture;
    std::string error; // empty when picture holds the pixels
};
DecodedPng DecodePng(std::span<const std::uint8_t> bytes);

// An indexed PNG of width x height colour indices (row-major) with the given palette; four bits a
// pixel for 16 colours.
std::vector<std::uint8_t> EncodeIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                                           const ColourTable& palette);

// A PNG of 8-bit red, green, blue and alpha; empty when the picture cannot be encoded.
std::vector<std::uint8_t> EncodeRgbaPng(const RgbaPicture& picture);
