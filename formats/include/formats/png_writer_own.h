#pragma once
// An indexed PNG of our own making, for the page, which has no libpng: four bits a pixel, unfiltered
// rows, the zlib data in stored blocks. A pure function over bytes.
#include "colours.h"

#include <cstdint>
#include <span>
#include <vector>

std::vector<std::uint8_t> WriteIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                                          const ColourTable& palette);
