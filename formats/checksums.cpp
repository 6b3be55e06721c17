#include "formats/checksums.h"

#include <algorithm>
#include <array>

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> data, std::uint32_t start) {
    std::uint32_t a = start & 0xFFFF, b = start >> 16;
    constexpr std::size_t Run = 5552; // the most bytes before b can overflow
    for (std::size_t from = 0; from < data.size(); from += Run) {
        const std::size_t to = std::min(data.size(), from + Run);
        for (std::size_t i = from; i < to; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}
