#pragma once
// The PNG reader and writer as the page runs them, whatever the build: with the inflate of our own and
// the zlib data in stored blocks, so that the tests and the fuzz targets reach natively what the page
// runs. Pure functions over bytes.
#include "png_codec.h"

#include <cstdint>
#include <span>
#include <vector>

// DecodePng with the page's inflate.
DecodedPicture ReadPngPicture(std::span<const std::uint8_t> bytes);

// Whether the image data holds a Huffman code that leaves patterns unused, which zlib refuses but for
// a single one-bit code: the reader reads such data as far as its codes go, as the programs always
// have, and refuses it when an unused pattern comes. The one rule where the reader and zlib part.
bool PngDataHasIncompleteCode(std::span<const std::uint8_t> bytes);

// EncodeIndexedPng with the page's deflate.
std::vector<std::uint8_t> WriteStoredIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                                                const ColourTable& palette, PngUse use = PngUse::Picture);
