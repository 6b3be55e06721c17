#pragma once
// The 16 screen colours every host shows and every shot carries are ScreenColours (formats/colours.h):
// the VGA's default colour table as the palette registers of graphics mode select it, the one table the
// picture codecs map to. Here, what the hosts make of it.
#include "formats/colours.h"

#include <cstdint>

// Colour index i (its low four bits) as 0xAARRGGBB, fully opaque.
inline constexpr std::uint32_t ScreenArgb(unsigned index) {
    const Rgb& c = ScreenColours[index & 15];
    return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}
