// The page's PNG decoder: the reader of our own, as the page has no libpng.
#include "png_codec.h"
#include "png_reader.h"

DecodedPng DecodePng(std::span<const std::uint8_t> bytes) {
    return ReadPngPicture(bytes);
}
