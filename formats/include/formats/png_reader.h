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

// EncodeIndexedPng with the page's deflate.
std::vector<std::uint8_t> WriteStoredIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                                                const ColourTable& palette, PngUse use = PngUse::Picture);
