#pragma once
// Eight pixels at a time, as the bytes of a 64-bit word with the leftmost pixel in the low byte
// whatever the machine's byte order: a plane byte turns into or out of eight pixel bits in a few
// operations instead of eight. Shared by the picture buffer codec and the screen's GetImage/PutImage.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

inline std::uint64_t LoadEight(const std::uint8_t* pixels) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, pixels, sizeof word);
    } else {
        for (int k = 7; k >= 0; --k) word = (word << 8) | pixels[k];
    }
    return word;
}

inline void StoreEight(std::uint8_t* pixels, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pixels, &word, sizeof word);
    } else {
        for (int k = 0; k < 8; ++k) pixels[k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
}

// One plane byte spread out: byte k of Spread[b] is bit 7 - k of b.
inline constexpr std::array<std::uint64_t, 256> Spread = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned k = 0; k < 8; ++k)
            table[b] |= static_cast<std::uint64_t>((b >> (7 - k)) & 1u) << (8 * k);
    return table;
}();

// Bit p of each of the eight pixels, the leftmost pixel in the most significant bit: the
// multiplication moves bit 8k to bit 63 - k, and no two partial products meet in the top byte.
inline unsigned GatherPlane(std::uint64_t eight, int p) {
    const std::uint64_t bits = (eight >> p) & 0x0101010101010101u;
    return static_cast<unsigned>((bits * 0x8040201008040201u) >> 56);
}
