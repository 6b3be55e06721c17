#pragma once
// PNGs of a picture with every pixel kept crisp: enlarged by a whole factor, or for a thumbnail shrunk by
// a power of two.
#include "formats/colours.h"
#include "formats/pixel_grid.h"

#include <cstdint>
#include <vector>

// An indexed PNG of the grid, each pixel scale x scale, in the given colours.
std::vector<std::uint8_t> GridPng(const PixelGrid& grid, int scale, const ColourTable& colours);
// An indexed PNG of the grid at the largest whole multiple of its size that fits size, or, below 32, at
// the largest whole fraction 1/2^k that does.
std::vector<std::uint8_t> ThumbnailPng(const PixelGrid& grid, int size, const ColourTable& colours);
