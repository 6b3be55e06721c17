#pragma once
// libpng, the outside reference our PNG reader and writer are compared with; nothing shipped links it.
// Its reader is set up to follow the rules of ours: the header first, every sample as it stands (no
// gamma), 16-bit samples to 8 bits by (v * 255 + 32767) / 65535, tRNS as alpha, the same size limit, a
// damaged ancillary chunk passed over and a damaged critical one refused, and the zlib data of the run
// of IDAT chunks checked to its end by zlib.
#include "formats/colours.h"
#include "formats/png_codec.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

DecodedPicture ReferenceDecodePng(std::span<const std::uint8_t> bytes);

// The largest block libpng needs for a sound file of bytes, width pixels wide: the file itself, a row
// of the widest pixels, or the 8 MB libpng unpacks a chunk's text into, with some to spare. libpng
// makes room for a chunk as long as its length says, and clears it, before reading a byte of it: a
// larger block is for a chunk that runs past the end of the file.
inline constexpr std::size_t LibpngTextLimit = 8'000'000;
std::size_t LibpngLargestBlock(std::span<const std::uint8_t> bytes, std::uint32_t width);

// libpng's writing of the PNGs our writer makes, as the programs wrote them when they shipped it: an
// indexed picture by libpng's simple interface, a shot by its full one at zlib's quickest level, and a
// colour picture by the simple interface.
std::vector<std::uint8_t> ReferenceEncodeIndexedPng(std::span<const std::uint8_t> indices, int width,
                                                    int height, const ColourTable& palette);
std::vector<std::uint8_t> ReferenceEncodeShotPng(std::span<const std::uint8_t> indices, int width, int height,
                                                 const ColourTable& palette);
std::vector<std::uint8_t> ReferenceEncodeRgbaPng(const RgbaPicture& picture);
