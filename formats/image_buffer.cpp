// The planar picture buffer. Rows are packed and unpacked eight pixels at a time, as the bytes of a
// 64-bit word with the leftmost pixel in the low byte whatever the machine's byte order: a plane byte
// turns into or out of eight pixel bits in a few operations instead of eight.
#include "formats/image_buffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

std::uint64_t LoadEight(const std::uint8_t* pixels) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, pixels, sizeof word);
    } else {
        for (int k = 7; k >= 0; --k) word = (word << 8) | pixels[k];
    }
    return word;
}

void StoreEight(std::uint8_t* pixels, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pixels, &word, sizeof word);
    } else {
        for (int k = 0; k < 8; ++k) pixels[k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
}

// One plane byte spread out: byte k of Spread[b] is bit 7 - k of b.
constexpr std::array<std::uint64_t, 256> Spread = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned k = 0; k < 8; ++k)
            table[b] |= static_cast<std::uint64_t>((b >> (7 - k)) & 1u) << (8 * k);
    return table;
}();

// Bit p of each of the eight pixels, the leftmost pixel in the most significant bit: the
// multiplication moves bit 8k to bit 63 - k, and no two partial products meet in the top byte.
unsigned GatherPlane(std::uint64_t eight, int p) {
    const std::uint64_t bits = (eight >> p) & 0x0101010101010101u;
    return static_cast<unsigned>((bits * 0x8040201008040201u) >> 56);
}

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

namespace {

// Inlined into the whole-buffer loop: a call per row made packing a 32 x 32 picture a quarter slower.
[[gnu::always_inline]] inline void PackRow(std::span<const std::uint8_t> pixels,
                                           std::span<std::uint8_t> planes) {
    const std::size_t rowBytes = planes.size() / 4;
    const std::size_t whole = std::min(rowBytes, pixels.size() / 8);
    // Plane by plane: the same few operations over a whole row, which the compiler can widen.
    for (std::size_t plane = 0; plane < 4; ++plane) {
        const int p = 3 - static_cast<int>(plane);
        std::uint8_t* const to = planes.data() + plane * rowBytes;
        for (std::size_t j = 0; j < whole; ++j)
            to[j] = static_cast<std::uint8_t>(GatherPlane(LoadEight(pixels.data() + 8 * j), p));
        // The last byte of a short row, and any bytes past the pixels given: missing pixels are 0.
        for (std::size_t j = whole; j < rowBytes; ++j) {
            unsigned bits = 0;
            for (std::size_t k = 0; k < 8 && 8 * j + k < pixels.size(); ++k)
                bits |= ((pixels[8 * j + k] >> p) & 1u) << (7 - k);
            to[j] = static_cast<std::uint8_t>(bits);
        }
    }
}

} // namespace

void PackPlaneRow(std::span<const std::uint8_t> pixels, std::span<std::uint8_t> planes) {
    PackRow(pixels, planes);
}

void UnpackPlaneRow(std::span<const std::uint8_t> planes, std::span<std::uint8_t> pixels) {
    const std::size_t rowBytes = planes.size() / 4;
    const std::size_t width = std::min(pixels.size(), 8 * rowBytes);
    const std::uint8_t* const p3 = planes.data();
    for (std::size_t j = 0; 8 * j < width; ++j) {
        const std::uint64_t eight = Spread[p3[j]] << 3 | Spread[p3[rowBytes + j]] << 2 |
                                    Spread[p3[2 * rowBytes + j]] << 1 | Spread[p3[3 * rowBytes + j]];
        std::uint8_t* const to = pixels.data() + 8 * j;
        const std::size_t count = std::min<std::size_t>(8, width - 8 * j);
        if (count == 8) {
            StoreEight(to, eight);
            continue;
        }
        // Bits to the right of the region are never read.
        for (std::size_t k = 0; k < count; ++k) to[k] = static_cast<std::uint8_t>(eight >> (8 * k));
    }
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
    const std::span<std::uint8_t> rows(bytes.data() + 4, static_cast<std::size_t>(height) * 4 * rowBytes);
    for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r)
        PackRow(pixels.subspan(r * w, w), rows.subspan(r * 4 * rowBytes, 4 * rowBytes));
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
    image.pixels.resize(w * h);
    for (std::size_t r = 0; r < h; ++r)
        UnpackPlaneRow(bytes.subspan(4 + r * 4 * rowBytes, 4 * rowBytes),
                       std::span(image.pixels).subspan(r * w, w));
    return image;
}

std::vector<std::uint8_t> PackImageFile(const PixelGrid& grid) {
    std::array<std::uint8_t, GridSize * GridSize> flat{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) flat[static_cast<std::size_t>(y * GridSize + x)] = grid[y][x];
    return PackImageBuffer(flat, GridSize, GridSize);
}

std::optional<PixelGrid> UnpackImageFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || GetWord(bytes, 0) + 1 != GridSize || GetWord(bytes, 2) + 1 != GridSize)
        return std::nullopt;
    const auto image = UnpackImageBuffer(bytes);
    if (!image) return std::nullopt;
    PixelGrid grid{};
    for (std::size_t y = 0; y < GridSize; ++y)
        std::copy_n(image->pixels.begin() + static_cast<std::ptrdiff_t>(y * GridSize), GridSize,
                    grid[y].begin());
    return grid;
}

std::string ImageFileFault(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4)
        return "too short for its size words: " + std::to_string(bytes.size()) +
               " bytes, the two size words alone take 4";
    const unsigned width = GetWord(bytes, 0) + 1u, height = GetWord(bytes, 2) + 1u;
    if (width != GridSize || height != GridSize)
        return "not 32 x 32: its size words give " + std::to_string(width) + " x " + std::to_string(height);
    const std::size_t needed = ImageBufferBytes(GridSize, GridSize) - 2;
    if (bytes.size() < needed)
        return "too short for its size words: 32 x 32 needs " + std::to_string(needed) +
               " bytes, the file has " + std::to_string(bytes.size());
    return "";
}
