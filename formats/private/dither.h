#pragma once
// Dithering a 32 x 32 picture to the 16 screen colours. A pure function.
#include "distinct_colours.h"
#include "formats/colours.h"
#include "formats/pixel_grid.h"

#include <vector>

// colours holds the picture's 32 x 32 pixels row by row, already blended over black; distinct, its
// colours each once.
PixelGrid Dithered(const std::vector<Rgb>& colours, const DistinctColours& distinct);
