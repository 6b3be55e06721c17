#include "icon.h"

#include <algorithm>

namespace {

constexpr std::array<std::uint8_t, IconHeaderBytes> MakeIconHeader() {
    std::array<std::uint8_t, IconHeaderBytes> h{};
    auto word = [&h](std::size_t at, unsigned v) {
        h[at] = static_cast<std::uint8_t>(v & 0xFF);
        h[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto dword = [&word](std::size_t at, unsigned v) {
        word(at, v & 0xFFFF);
        word(at + 2, v >> 16);
    };
    // Icon directory with one entry. Planes and bit count of the entry stay 0.
    word(2, 1);
    word(4, 1);
    h[6] = 32;
    h[7] = 32;
    h[8] = 16;
    dword(14, 40 + 64 + IconPixelBytes + IconMaskBytes);
    dword(18, 22);
    // Bitmap info header: the height counts the colour bitmap and the mask together.
    dword(22, 40);
    dword(26, 32);
    dword(30, 64);
    word(34, 1);
    word(36, 4);
    dword(42, IconPixelBytes + IconMaskBytes);
    // Palette as blue, green, red, reserved; entry i is screen colour i.
    constexpr std::uint8_t rgb[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
        {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF},
    };
    for (std::size_t i = 0; i < 16; ++i) {
        h[62 + 4 * i] = rgb[i][2];
        h[63 + 4 * i] = rgb[i][1];
        h[64 + 4 * i] = rgb[i][0];
    }
    return h;
}

} // namespace

// Constant-initialised, so that it is ready before any other static initialiser reads it.
constinit const std::array<std::uint8_t, IconHeaderBytes> IconHeader = MakeIconHeader();

std::array<std::uint8_t, IconFileBytes> EncodeIcon(const PixelGrid& grid) {
    std::array<std::uint8_t, IconFileBytes> bytes{};
    std::copy(IconHeader.begin(), IconHeader.end(), bytes.begin());
    std::size_t out = IconHeaderBytes;
    for (int y = GridSize - 1; y >= 0; --y)
        for (int x = 0; x < GridSize; x += 2)
            bytes[out++] = static_cast<std::uint8_t>(((grid[y][x] & 15) << 4) | (grid[y][x + 1] & 15));
    // The mask bytes stay 0: every pixel is opaque.
    return bytes;
}

DecodedIcon DecodeIcon(std::span<const std::uint8_t> bytes) {
    DecodedIcon icon;
    icon.values.fill(IconFillValue);
    std::copy_n(bytes.begin(), std::min(bytes.size(), IconFileBytes), icon.values.begin());
    for (std::size_t k = 0; k < IconPixelBytes; ++k) {
        const std::uint8_t v = icon.values[IconHeaderBytes + k];
        const std::size_t y = GridSize - 1 - k / 16;
        const std::size_t x = 2 * (k % 16);
        icon.grid[y][x] = static_cast<std::uint8_t>(v >> 4);
        icon.grid[y][x + 1] = static_cast<std::uint8_t>(v & 15);
    }
    return icon;
}
