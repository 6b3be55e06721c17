#include "formats/checksums.h"

#include <algorithm>
#include <array>

namespace {

// Table k gives the CRC of a byte followed by k zero bytes, so that eight bytes are taken at once:
// a byte at a time, the check of a large icon's PNG took as long as undoing its filters.
constexpr std::array<std::array<std::uint32_t, 256>, 8> CrcTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}();

std::uint32_t Little32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
    const auto& t = CrcTables;
    std::uint32_t c = 0xFFFFFFFFu;
    const std::uint8_t* p = data.data();
    std::size_t n = data.size();
    for (; n >= 8; n -= 8, p += 8) {
        const std::uint32_t low = c ^ Little32(p), high = Little32(p + 4);
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
            t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    for (; n > 0; --n, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> data, std::uint32_t start) {
    // Over a block of 32 bytes d[0..32), a grows by their sum and b by 32 times a before them plus the
    // sum of (32 - k) d[k]: sums of small products with no carried dependence, which the compiler
    // widens, where a byte at a time made the check a tenth of the decoding of a large icon. Blocks
    // until b could pass 32 bits, then the remainders.
    constexpr std::size_t Block = 32, Run = 5536; // Run: a multiple of Block, at most 5552
    static constexpr std::array<std::uint16_t, Block> Weights = [] {
        std::array<std::uint16_t, Block> w{};
        for (std::size_t k = 0; k < Block; ++k) w[k] = static_cast<std::uint16_t>(Block - k);
        return w;
    }();
    std::uint32_t a = start & 0xFFFF, b = start >> 16;
    const std::uint8_t* d = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const std::size_t n = std::min(left, Run);
        std::size_t k = 0;
        for (; k + Block <= n; k += Block) {
            std::uint32_t sum = 0, weighted = 0;
            for (std::size_t j = 0; j < Block; ++j) {
                sum += d[k + j];
                weighted += static_cast<std::uint32_t>(Weights[j] * d[k + j]);
            }
            b += Block * a + weighted;
            a += sum;
        }
        for (; k < n; ++k) {
            a += d[k];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        d += n;
        left -= n;
    }
    return b << 16 | a;
}
