#pragma once
// libpng set up to follow the rules of our own PNG reader: the header first, every sample as it stands
// (no gamma), 16-bit samples to 8 bits by (v * 255 + 32767) / 65535, tRNS as alpha, the same size
// limit, every chunk's CRC checked, and the zlib data of the run of IDAT chunks checked to its end by
// zlib. The outside reference the reader is compared with.
#include "formats/png_codec.h"

#include <cstdint>
#include <span>

DecodedPng ReferenceDecodePng(std::span<const std::uint8_t> bytes);
