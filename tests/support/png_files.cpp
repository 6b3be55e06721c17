/*
 * Builds PNG files and deflate streams out of parts the caller picks, and reads single pixels back
 * from decoded pictures. Header and Zlib make chunk contents, which PngFile frames into a whole
 * file. For streams zlib would not write itself, CanonicalCodes turns code lengths into codes and
 * BitWriter packs them.
 */
#include "png_files.h"

namespace png_files {

void PutBig32(Bytes& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * k)));
}

Bytes PngFile(const std::vector<Chunk>& chunks) {
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<Chunk> all = chunks;
    all.push_back({"IEND", {}});
    for (const Chunk& c : all) {
        PutBig32(out, static_cast<std::uint32_t>(c.data.size()));
        // The CRC covers the type and the data but not the length, so those two are joined first.
        Bytes typed(c.type.begin(), c.type.end());
        typed.insert(typed.end(), c.data.begin(), c.data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        PutBig32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    }
    return out;
}

Chunk Header(std::uint32_t width, std::uint32_t height, int depth, int colourType, int interlace) {
    Bytes d;
    PutBig32(d, width);
    PutBig32(d, height);
    d.insert(d.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0,
                       static_cast<std::uint8_t>(interlace)});
    return {"IHDR", d};
}

Bytes Zlib(const Bytes& raw, int level, int strategy) {
    z_stream z{};
    // Window bits of 15, not negative, give the zlib header and Adler-32. The bound is asked for
    // after this, so that it fits these settings and one deflate call can finish.
    deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy);
    Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Pixel PixelAt(const DecodedPicture& png, int x, int y) {
    const std::uint8_t* p = &png.picture.rgba[(static_cast<std::size_t>(y) * png.picture.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void BitWriter::Put(unsigned value, int bits) {
    for (int i = 0; i < bits; ++i) {
        if (used == 8) {
            bytes.push_back(0);
            used = 0;
        }
        // Put(5, 3) on an empty writer appends a byte and leaves it 0x05, with used at 3.
        bytes.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << used++);
    }
}

void BitWriter::PutCode(unsigned code, int bits) {
    for (int i = bits - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
}

std::vector<Code> CanonicalCodes(const std::vector<int>& lengths) {
    std::vector<int> count(16, 0);
    for (const int len : lengths) ++count[len];
    count[0] = 0;
    std::vector<unsigned> next(16, 0);
    unsigned code = 0;
    for (int len = 1; len < 16; ++len) {
        // Lengths {2, 1, 3, 3} give first codes 0, 10 and 110, so the symbols get 10, 0, 110 and
        // 111.
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    std::vector<Code> codes(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] != 0) codes[s] = {next[lengths[s]]++, lengths[s]};
    return codes;
}

} // namespace png_files
