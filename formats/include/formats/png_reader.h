#pragma once
// PNG bytes to 8-bit RGBA pixels, by a reader of our own: for the page, which has no libpng, and natively
// for every PNG it takes, libpng reading the rest. A pure function over bytes. Samples are taken as they
// stand, whatever the file says of its gamma or colour space; a 16-bit sample v becomes
// (v * 255 + 32767) / 65535; the colour that tRNS names gets alpha 0.
#include "png_codec.h"

#include <cstdint>
#include <span>

DecodedPng ReadPngPicture(std::span<const std::uint8_t> bytes);
