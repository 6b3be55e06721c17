#include "formats/grid_png.h"

#include "formats/png_codec.h"

#include <algorithm>

namespace {

// The grid at whole multiples of its size (scale > 1) or at whole fractions of it, every step-th pixel
// (step > 1), so that every pixel stays crisp.
std::vector<std::uint8_t> ScaledIndices(const PixelGrid& grid, int scale, int step) {
    const int side = GridSize * scale / step;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            indices[static_cast<std::size_t>(y) * side + x] = grid[y * step / scale][x * step / scale];
    return indices;
}

} // namespace

std::vector<std::uint8_t> GridPng(const PixelGrid& grid, int scale, const ColourTable& colours) {
    return EncodeIndexedPng(ScaledIndices(grid, scale, 1), GridSize * scale, GridSize * scale, colours);
}

std::vector<std::uint8_t> ThumbnailPng(const PixelGrid& grid, int size, const ColourTable& colours) {
    const int scale = std::max(1, size / GridSize);
    int step = 1;
    while (GridSize / step > size) step *= 2;
    const int side = GridSize * scale / step;
    return EncodeIndexedPng(ScaledIndices(grid, scale, step), side, side, colours);
}
