#pragma once
// An icon file with one 32-bit entry per size, for today's desktops: each entry the picture scaled (sharp
// from 32 up, by area below), with alpha and its AND mask; the 256 x 256 entry as a PNG. Pure functions over
// bytes.
#include "colours.h"
#include "pixel_grid.h"
#include "png_codec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The sizes an entry may have: a directory byte holds 1 to 255, and 0 stands for 256.
inline constexpr int SmallestEntrySize = 16;
inline constexpr int LargestEntrySize = 256;

// The grid as side x side pixels in the given colours. From 32 up each is the source pixel under the
// centre of the new one: whole factors of 32 repeat every pixel alike, other sizes take the nearest.
// Below 32 each is the mean of the area it covers mapped back to the nearest of the colours (by
// CIEDE2000), so that a line one pixel wide stays whole; an area more than half of colour transparent
// is transparent, and the mean is of the rest. The colour transparent, when given, has alpha 0; every
// other pixel is opaque.
RgbaPicture ScaledPicture(const PixelGrid& grid, int side, const ColourTable& colours,
                          std::optional<std::uint8_t> transparent);

// One entry per size, in the order given; sizes are SmallestEntrySize to LargestEntrySize, each once.
// Empty when a size is outside that range or repeated.
std::vector<std::uint8_t> EncodeSizedIcon(const PixelGrid& grid, std::span<const int> sizes,
                                          const ColourTable& colours,
                                          std::optional<std::uint8_t> transparent);
