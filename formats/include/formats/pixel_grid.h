#pragma once
// A 32 x 32 picture as colour indices 0..15: grid[y][x], row 0 the top row, pixel 0 the leftmost.
#include <array>
#include <cstdint>

inline constexpr int GridSize = 32;
using PixelGrid = std::array<std::array<std::uint8_t, GridSize>, GridSize>;
