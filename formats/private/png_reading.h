#pragma once
// ReadPngPicture with the inflating step given: the native codec hands it a faster inflate of the same
// answers. A pure function over bytes.
#include "formats/png_codec.h"
#include "inflate.h"

#include <cstdint>
#include <span>

// inflate decodes a zlib stream to at most limit bytes as InflateZlib does: natively, zlib itself (the
// inflate libpng uses) for streams of the largest window, and InflateZlib for the rest.
using PngInflate = Inflated (*)(std::span<const std::uint8_t> stream, std::size_t limit);
DecodedPng ReadPngPictureWith(std::span<const std::uint8_t> bytes, PngInflate inflate);
