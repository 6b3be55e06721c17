/*
 * Builds a complete indexed PNG in memory, four bits a pixel and uncompressed. The pixels are
 * packed into rows, the rows are wrapped as a zlib stream, and that stream becomes the data of a
 * single IDAT chunk. Chunks are appended to one buffer in the order the format demands: header,
 * palette, pixels, end.
 */
#include "formats/png_writer_own.h"

#include "formats/checksums.h"

#include <algorithm>
#include <array>

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and data but not the length, so its start is taken after the length
    // is written.
    const std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span(out).subspan(from)));
}

// A zlib stream of stored blocks: the pictures are small, and this needs no compressor.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    constexpr std::size_t Block = 65535;
    std::size_t at = 0;
    // Runs at least once, so empty data still gets a final block of length 0. 70000 bytes make two
    // blocks: 65535, then 4465 marked last.
    do {
        const std::size_t n = std::min(Block, data.size() - at);
        const bool last = at + n == data.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // Deflate wants the length's complement too, low byte first: 5 is written 05 00 FA FF.
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < data.size());
    Put32(z, Adler32(data));
    return z;
}

} // namespace

std::vector<std::uint8_t> WriteIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                                          const ColourTable& palette) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {4, 3, 0, 0, 0}); // four bits, indexed, deflate, no filters, progressive
    Chunk(out, "IHDR", header);
    std::vector<std::uint8_t> colours;
    for (const auto& c : palette) colours.insert(colours.end(), {c.r, c.g, c.b});
    Chunk(out, "PLTE", colours);
    // Two pixels share a byte, rounded up: width 5 takes 3 bytes, the last one's low half staying
    // 0.
    const std::size_t stride = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<std::uint8_t> rows((stride + 1) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * (stride + 1) + 1; // after filter 0
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>(indices[static_cast<std::size_t>(y) * width + x] & 15);
            // The left pixel of a pair takes the high half; or-ing relies on the rows starting
            // zeroed.
            row[x / 2] |= (x & 1) == 0 ? static_cast<std::uint8_t>(v << 4) : v;
        }
    }
    Chunk(out, "IDAT", StoredZlib(rows));
    Chunk(out, "IEND", {});
    return out;
}
