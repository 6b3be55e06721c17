#pragma once
// The colours of a 32 x 32 picture, each once, for work done per colour rather than per pixel. A pure
// function.
#include "formats/colours.h"
#include "formats/pixel_grid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Twice as many slots as a picture can have colours, so that open addressing finds a free one quickly.
inline constexpr std::size_t DistinctSlots = 2 * GridSize * GridSize;

struct DistinctColours {
    // Each slot holds its colour (r << 16 | g << 8 | b) plus one, or 0 when it is empty.
    std::array<std::uint32_t, DistinctSlots> keys{};
    std::array<std::uint16_t, GridSize * GridSize> slotOf{}; // each pixel's slot, row by row
    std::size_t count = 0;
};

// colours holds the picture's pixels row by row.
DistinctColours FindDistinctColours(const std::vector<Rgb>& colours);

// The colour of a filled slot.
Rgb ColourInSlot(const DistinctColours& distinct, std::size_t slot);
