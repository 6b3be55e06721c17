#pragma once
// The 766-byte 16-colour 32 x 32 icon file and its pixel codec. Pure functions over bytes.
#include "pixel_grid.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr std::size_t IconFileBytes = 766;
inline constexpr std::size_t IconHeaderBytes = 126;
inline constexpr std::size_t IconPixelBytes = 512;
inline constexpr std::size_t IconMaskBytes = 128;
// The value a missing byte of a short icon file reads as (the end-of-file mark of text reading).
inline constexpr std::uint8_t IconFillValue = 26;

extern const std::array<std::uint8_t, IconHeaderBytes> IconHeader;

enum class IconSection : std::uint8_t { Header, Pixels, Mask };

// Section of a file position counted from 1 (1..126 header, 127..638 pixels, 639..766 mask).
constexpr IconSection IconSectionOf(int position) {
    if (position <= 126) return IconSection::Header;
    if (position <= 638) return IconSection::Pixels;
    return IconSection::Mask;
}

std::array<std::uint8_t, IconFileBytes> EncodeIcon(const PixelGrid& grid);

struct DecodedIcon {
    std::array<std::uint8_t, IconFileBytes> values{};  // values[i] is file position i + 1
    PixelGrid grid{};
    IconSection SectionOf(std::size_t index) const { return IconSectionOf(static_cast<int>(index) + 1); }
};

// Never fails: missing bytes count as 26, bytes past 766 are ignored, the header is not interpreted.
DecodedIcon DecodeIcon(std::span<const std::uint8_t> bytes);
