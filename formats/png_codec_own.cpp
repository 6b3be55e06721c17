// The page's PNG codec: the reader and writer of our own, as the page has no libpng.
#include "formats/png_codec.h"
#include "formats/png_reader.h"
#include "formats/png_writer_own.h"

DecodedPng DecodePng(std::span<const std::uint8_t> bytes) {
    return ReadPngPicture(bytes);
}

std::vector<std::uint8_t> EncodeIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                                           const ColourTable& palette) {
    return WriteIndexedPng(indices, width, height, palette);
}
