#include "private/deflate.h"

#include <zlib.h>

namespace {

// zlib needs no more window than the data and its lookahead: a smaller one for a small picture.
int WindowBits(std::size_t size) {
    int bits = 15;
    if (size <= 16384)
        for (std::size_t half = std::size_t{1} << (bits - 1); size + 262 <= half; half >>= 1) --bits;
    return bits;
}

// The stream's header names the least window that holds the data, however large a window zlib used.
void LeastWindowInHeader(std::vector<std::uint8_t>& z, std::size_t size) {
    if (size > 16384 || z.size() < 2 || (z[0] & 0x0F) != 8 || (z[0] & 0xF0) > 0x70) return;
    unsigned info = z[0] >> 4;
    unsigned half = 1u << (info + 7);
    if (size > half) return;
    do {
        half >>= 1;
        --info;
    } while (info > 0 && size <= half);
    z[0] = static_cast<std::uint8_t>((z[0] & 0x0F) | info << 4);
    const unsigned level = z[1] & 0xE0u;
    z[1] = static_cast<std::uint8_t>(level + 0x1F - ((static_cast<unsigned>(z[0]) << 8) + level) % 0x1F);
}

} // namespace

std::vector<std::uint8_t> DeflateImageData(std::span<const std::uint8_t> data, DeflateSettings settings) {
    std::vector<std::uint8_t> z;
    z_stream stream{};
    if (deflateInit2(&stream, settings.level, Z_DEFLATED, WindowBits(data.size()), 8,
                     settings.filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK)
        return z;
    z.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = z.data();
    stream.avail_out = static_cast<uInt>(z.size());
    const int status = deflate(&stream, Z_FINISH);
    z.resize(status == Z_STREAM_END ? stream.total_out : 0);
    deflateEnd(&stream);
    LeastWindowInHeader(z, data.size());
    return z;
}
