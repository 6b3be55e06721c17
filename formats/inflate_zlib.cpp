// The native inflate step of the PNG reader: zlib in one call, which is quicker than ours.
#include "formats/checksums.h"
#include "formats/png_codec.h"
#include "private/inflate.h"

#include <zlib.h>

// InflateZlib's answer, by zlib in one call where that is sure to be the same: a stream with the largest
// window (zlib given all of the output at once would not hold a smaller window's distances to it, as
// InflateZlib does), no preset dictionary, and its check value right after exactly limit bytes. zlib
// reads the deflate data alone, and the check value is ours, which is quicker than zlib's. Any other
// stream is left to InflateZlib.
Inflated InflateImageData(std::span<const std::uint8_t> stream, std::size_t limit) {
    // A stream too short to hold the rows is left to InflateZlib too, which takes room only for what
    // comes out, not for the picture the header claims.
    if (stream.size() < 2 || stream[0] != 0x78 || (stream[0] << 8 | stream[1]) % 31 != 0 ||
        (stream[1] & 0x20) != 0 || stream.size() > 0xFFFFFFFFu || limit >= 0xFFFFFFFFu ||
        limit / DeflateMostOut > stream.size())
        return InflateZlib(stream, limit);
    Inflated result;
    // One byte to spare, so that a stream of more data than the picture takes shows itself.
    result.bytes.resize(limit + 1);
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return InflateZlib(stream, limit);
    z.next_in = const_cast<Bytef*>(stream.data() + 2);
    z.avail_in = static_cast<uInt>(stream.size() - 2);
    z.next_out = result.bytes.data();
    z.avail_out = static_cast<uInt>(result.bytes.size());
    const int status = inflate(&z, Z_FINISH);
    const std::size_t out = z.total_out, check = stream.size() - z.avail_in;
    inflateEnd(&z);
    if (status != Z_STREAM_END || out != limit || check + 4 > stream.size())
        return InflateZlib(stream, limit);
    result.bytes.resize(limit);
    const std::uint32_t stored = static_cast<std::uint32_t>(stream[check]) << 24 |
                                 static_cast<std::uint32_t>(stream[check + 1]) << 16 |
                                 static_cast<std::uint32_t>(stream[check + 2]) << 8 | stream[check + 3];
    if (stored != Adler32(result.bytes)) return InflateZlib(stream, limit);
    return result;
}
