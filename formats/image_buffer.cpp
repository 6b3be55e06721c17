#include "image_buffer.h"

#include "eight_pixels.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Plane 3 comes first in every row, so the plane row of plane p is at (3 - p) * B within the row.
constexpr int PlaneOrder[4] = {3, 2, 1, 0};

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, unsigned value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFFu);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
}

unsigned GetWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<unsigned>(bytes[offset]) | (static_cast<unsigned>(bytes[offset + 1]) << 8);
}

} // namespace

std::uint16_t ImageSizeOfRegion(int x1, int y1, int x2, int y2) {
    const long long w = std::llabs(static_cast<long long>(x2) - x1) + 1;
    const long long h = std::llabs(static_cast<long long>(y2) - y1) + 1;
    const long long size = 6 + h * 4 * ((w + 7) / 8);
    return size > 65535 ? 0 : static_cast<std::uint16_t>(size);
}

std::vector<std::uint8_t> PackImageBuffer(std::span<const std::uint8_t> pixels, int width, int height) {
    // The size words hold w - 1 and h - 1, so only 1..65536 can be stored.
    if (width < 1 || height < 1 || width > 65536 || height > 65536) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(PlaneRowBytes(width));
    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> bytes(6 + static_cast<std::size_t>(height) * 4 * rowBytes, 0);
    PutWord(bytes, 0, static_cast<unsigned>(width - 1));
    PutWord(bytes, 2, static_cast<unsigned>(height - 1));
    // Pixels the caller did not supply count as black rather than being read past the span.
    std::vector<std::uint8_t> padded;
    if (pixels.size() < w * static_cast<std::size_t>(height)) {
        padded.assign(w * static_cast<std::size_t>(height), 0);
        std::copy(pixels.begin(), pixels.end(), padded.begin());
        pixels = padded;
    }
    std::size_t out = 4;
    for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
        const std::uint8_t* row = pixels.data() + r * w;
        for (int p : PlaneOrder) {
            for (std::size_t j = 0; j < rowBytes; ++j) {
                const std::size_t count = std::min<std::size_t>(8, w - 8 * j);
                if (count == 8) {
                    bytes[out + j] = static_cast<std::uint8_t>(GatherPlane(LoadEight(row + 8 * j), p));
                    continue;
                }
                unsigned v = 0;
                for (std::size_t k = 0; k < count; ++k) v |= ((row[8 * j + k] >> p) & 1u) << (7 - k);
                bytes[out + j] = static_cast<std::uint8_t>(v);
            }
            out += rowBytes;
        }
    }
    return bytes;
}

std::optional<ImagePixels> UnpackImageBuffer(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return std::nullopt;
    const std::size_t w = GetWord(bytes, 0) + 1u;
    const std::size_t h = GetWord(bytes, 2) + 1u;
    const std::size_t rowBytes = (w + 7) / 8;
    if (bytes.size() - 4 < h * 4 * rowBytes) return std::nullopt;
    ImagePixels image;
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.pixels.assign(w * h, 0);
    std::size_t in = 4;
    for (std::size_t r = 0; r < h; ++r) {
        std::uint8_t* row = image.pixels.data() + r * w;
        for (int p : PlaneOrder) {
            for (std::size_t j = 0; j < rowBytes; ++j) {
                const unsigned v = bytes[in + j];
                if (v == 0) continue;
                // Bits to the right of the region are never read.
                const std::size_t count = std::min<std::size_t>(8, w - 8 * j);
                if (count == 8) {
                    StoreEight(row + 8 * j, LoadEight(row + 8 * j) | (Spread[v] << p));
                    continue;
                }
                for (std::size_t k = 0; k < count; ++k)
                    row[8 * j + k] |= static_cast<std::uint8_t>(((v >> (7 - k)) & 1u) << p);
            }
            in += rowBytes;
        }
    }
    return image;
}

std::vector<std::uint8_t> PackImageFile(const PixelGrid& grid) {
    std::array<std::uint8_t, GridSize * GridSize> flat{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) flat[static_cast<std::size_t>(y * GridSize + x)] = grid[y][x];
    return PackImageBuffer(flat, GridSize, GridSize);
}
