#pragma once
// The 16 screen colours every host shows and every shot carries: the VGA's default colour table as the
// palette registers of graphics mode select it, the 16 EGA colours.
#include <array>
#include <cstdint>

// Red, green, blue.
inline constexpr std::array<std::array<std::uint8_t, 3>, 16> ScreenPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Colour index i (its low four bits) as 0xAARRGGBB, fully opaque.
inline constexpr std::uint32_t ScreenArgb(unsigned index) {
    const auto& c = ScreenPalette[index & 15];
    return 0xFF000000u | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 |
           c[2];
}
