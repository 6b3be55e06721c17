#pragma once
// The planar picture buffer of the graphics library and the 518-byte image file built on it.
// Pure functions over bytes: no I/O, no screen.
#include "pixel_grid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t ImageFileBytes = 518;

// Bytes of one plane row: ceil(width / 8).
constexpr int PlaneRowBytes(int width) {
    return (width + 7) / 8;
}

// 6 + h * 4 * B, the full buffer size (no 16-bit cut); width and height at least 1.
constexpr std::uint32_t ImageBufferBytes(int width, int height) {
    return 6u + static_cast<std::uint32_t>(height) * 4u * static_cast<std::uint32_t>(PlaneRowBytes(width));
}

// The ImageSize rule: the buffer size of the region with both corners included, in any order,
// or 0 when it would exceed 65535 bytes.
std::uint16_t ImageSizeOfRegion(int x1, int y1, int x2, int y2);

// height rows of width colour indices, row-major (pixels[y * width + x]).
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// One row of a picture buffer: its four plane rows of B bytes each, plane 3 first; pixel x of plane p
// is bit 7 - x % 8 of byte (3 - p) * B + x / 8. B is planes.size() / 4. Packing takes at most 8 * B
// pixels and sets the bits of missing pixels, and those past the row's right edge, to 0; unpacking
// fills at most 8 * B pixels.
void PackPlaneRow(std::span<const std::uint8_t> pixels, std::span<std::uint8_t> planes);
void UnpackPlaneRow(std::span<const std::uint8_t> planes, std::span<std::uint8_t> pixels);

// Returns the 6 + h * 4 * B bytes; the two trailing bytes are 0.
std::vector<std::uint8_t> PackImageBuffer(std::span<const std::uint8_t> pixels, int width, int height);

// Reads the size words and the pixel data only; nullopt when fewer than 4 bytes, or fewer than
// 4 + h * 4 * B bytes for the size the words give.
std::optional<ImagePixels> UnpackImageBuffer(std::span<const std::uint8_t> bytes);

// The 518-byte image file of a 32 x 32 grid (trailing bytes 0).
std::vector<std::uint8_t> PackImageFile(const PixelGrid& grid);
// The grid of an image file; nullopt unless its size words say 32 x 32 and its pixel data is all there.
std::optional<PixelGrid> UnpackImageFile(std::span<const std::uint8_t> bytes);
// Why bytes are not an image file ("not 32 x 32: its size words give 16 x 16"), or "" when
// UnpackImageFile reads them.
std::string ImageFileFault(std::span<const std::uint8_t> bytes);
