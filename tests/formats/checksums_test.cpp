// The two check values against zlib's, over lengths either side of every step the code takes: eight
// bytes at a time for the CRC, blocks of 32 and runs of 5,536 for the Adler-32, and bytes of 255,
// which bring the Adler-32's sums nearest to overflowing.
#include "formats/checksums.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> Data(std::size_t n, bool allHigh) {
    std::vector<std::uint8_t> d(n);
    std::uint32_t seed = 99;
    for (std::uint8_t& b : d) {
        seed = seed * 1103515245u + 12345u;
        b = allHigh ? 255 : static_cast<std::uint8_t>(seed >> 23);
    }
    return d;
}

TEST(Checksums, TheCrcAndTheAdlerAreZlibsAtEveryLength) {
    const std::size_t lengths[] = {0,    1,    7,    8,    9,    31,    32,    33,     63,
                                   5535, 5536, 5537, 5552, 5553, 11072, 11073, 300'001};
    for (const bool allHigh : {false, true})
        for (const std::size_t n : lengths) {
            SCOPED_TRACE(std::to_string(n) + (allHigh ? " bytes of 255" : " bytes"));
            const auto d = Data(n, allHigh);
            EXPECT_EQ(Crc32(d), crc32(0, d.data(), static_cast<uInt>(n)));
            EXPECT_EQ(Adler32(d), adler32(1, d.data(), static_cast<uInt>(n)));
            // Carried on from the value of data before, both halves at their largest; no data leaves
            // it as it is (zlib answers 1 for no buffer at all).
            const std::uint32_t before = 0xFFF0FFF0u;
            EXPECT_EQ(Adler32(d, before), n == 0 ? before : adler32(before, d.data(), static_cast<uInt>(n)));
        }
    // The check value every description of the CRC-32 quotes.
    const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32(digits), 0xCBF43926u);
}

} // namespace
