/*
 * Wraps bytes uncompressed in a zlib stream: two header bytes, stored blocks, then the Adler-32 of
 * the input.
 */
#include "formats/checksums.h"
#include "private/deflate.h"

#include <algorithm>

std::vector<std::uint8_t> DeflateStored(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    constexpr std::size_t Block = 65535;
    std::size_t at = 0;
    // Runs once even for empty input, since the stream needs a final block; 70000 bytes make
    // blocks of 65535 and 4465.
    do {
        const std::size_t n = std::min(Block, data.size() - at);
        const bool last = at + n == data.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < data.size());
    const std::uint32_t adler = Adler32(data);
    // High byte first, unlike the block lengths above.
    for (int shift = 24; shift >= 0; shift -= 8) z.push_back(static_cast<std::uint8_t>(adler >> shift));
    return z;
}
