#pragma once
// PNG bytes to pixels and back, from and to bytes in memory, by the reader (png_reader.cpp) and the
// writer (png_writer.cpp) of our own. Only their deflate steps are the build's: natively zlib's, on the
// page, which has no zlib, ours. No files.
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

// A picture read from a file (a PNG, an icon's entry), or why it could not be.
struct DecodedPicture {
    RgbaPicture picture;
    std::string error; // empty when picture holds the pixels
};

// Every colour type, depth and interlacing to 8-bit RGBA. Samples are taken as they stand, whatever the
// file says of its gamma or colour space; a 16-bit sample v becomes (v * 255 + 32767) / 65535; the colour
// that tRNS names gets alpha 0. A broken ancillary chunk (text, time, gamma...) is passed over, as
// browsers pass over it; a broken critical chunk or broken image data is refused with the reason.
DecodedPicture DecodePng(std::span<const std::uint8_t> bytes);

// What an indexed PNG is for: a picture for people, marked sRGB and packed small, or a shot of the
// screen, written often by tests and read back once, packed quickly.
enum class PngUse { Picture, Shot };

// An indexed PNG of width x height colour indices (row-major) with the given palette; four bits a
// pixel.
std::vector<std::uint8_t> EncodeIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                                           const ColourTable& palette, PngUse use = PngUse::Picture);

// A PNG of 8-bit red, green, blue and alpha; empty when the picture cannot be encoded.
std::vector<std::uint8_t> EncodeRgbaPng(const RgbaPicture& picture);
