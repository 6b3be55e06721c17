#pragma once
// The 766-byte 16-colour 32 x 32 icon file and its pixel codec. Pure functions over bytes.
#include "pixel_grid.h"

#include <array>
#include <cstdint>
#include <optional>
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
    std::array<std::uint8_t, IconFileBytes> values{}; // values[i] is file position i + 1
    PixelGrid grid{};
    IconSection SectionOf(std::size_t index) const { return IconSectionOf(static_cast<int>(index) + 1); }
};

// Never fails: missing bytes count as 26, bytes past 766 are ignored, the header is not interpreted.
DecodedIcon DecodeIcon(std::span<const std::uint8_t> bytes);

// A field where bytes depart from our layout: value is what the file holds.
struct IconLayoutFault {
    const char* field; // "file length" when the length is not 766
    std::size_t offset;
    std::uint32_t value;
    std::uint32_t expected;
};

// The first departure from our layout among the length and the fields that decide where the pixels
// are and how they decode; nullopt for a file of our layout. Colour count, the entry's planes and bit
// count, resolutions, palette and mask are not among them.
std::optional<IconLayoutFault> CheckIconLayout(std::span<const std::uint8_t> bytes);

// Of our layout with our 16-colour palette and an all-opaque mask: the pixel bytes are the colour
// indices.
bool IsOwnIcon(std::span<const std::uint8_t> bytes);
