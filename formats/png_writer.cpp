// The PNG writer: indexed pictures and shots at four bits a pixel, colour pictures at 8 bits a sample;
// the zlib data made by the build's DeflateImageData. Natively each file is byte for byte what it was when
// libpng wrote it: the same chunks, the same filter chosen for each row, the same zlib settings, and
// the image data in IDAT chunks of 8192 bytes.
#include "formats/checksums.h"
#include "formats/png_codec.h"
#include "formats/png_reader.h"
#include "private/deflate.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span(out).subspan(from)));
}

Bytes Start(int width, int height, std::uint8_t depth, std::uint8_t colourType) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {depth, colourType, 0, 0, 0}); // deflate, adaptive filters, progressive
    Chunk(out, "IHDR", header);
    return out;
}

// The samples are sRGB as they stand: rendering intent perceptual.
void MarkSrgb(Bytes& out) {
    const std::array<std::uint8_t, 1> perceptual = {0};
    Chunk(out, "sRGB", perceptual);
}

// The zlib data in IDAT chunks of 8192 bytes, the last with the rest; then the end.
void Finish(Bytes& out, const Bytes& z) {
    constexpr std::size_t Piece = 8192;
    for (std::size_t at = 0; at < z.size(); at += Piece)
        Chunk(out, "IDAT", std::span(z).subspan(at, std::min(Piece, z.size() - at)));
    Chunk(out, "IEND", {});
}

// How far a filtered row is from zeros, the bytes taken as signed: the row of the least is likeliest
// to pack small.
std::size_t Distance(std::span<const std::uint8_t> row) {
    std::size_t sum = 0;
    for (const std::uint8_t v : row) sum += v < 128 ? v : 256 - v;
    return sum;
}

std::uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Row filtered by type (1 sub, 2 up, 3 average, 4 Paeth) into out, prior the row above (zeros for the
// first), bpp bytes a pixel.
void Filter(int type, std::span<const std::uint8_t> row, std::span<const std::uint8_t> prior, std::size_t bpp,
            std::span<std::uint8_t> out) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = prior[i], c = i >= bpp ? prior[i - bpp] : 0;
        const int predictor = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : Paeth(a, b, c);
        out[i] = static_cast<std::uint8_t>(row[i] - predictor);
    }
}

// The rows of an indexed picture: four bits a pixel, the left pixel in the high half, each row
// unfiltered, as a palette's indices do not predict one another.
Bytes IndexedRows(std::span<const std::uint8_t> indices, int width, int height) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 1) / 2;
    Bytes rows((stride + 1) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * (stride + 1) + 1; // after filter 0
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>(indices[static_cast<std::size_t>(y) * width + x] & 15);
            row[x / 2] |= (x & 1) == 0 ? static_cast<std::uint8_t>(v << 4) : v;
        }
    }
    return rows;
}

Bytes Indexed(int width, int height, const ColourTable& palette, PngUse use, const Bytes& z) {
    Bytes out = Start(width, height, 4, 3);
    if (use == PngUse::Picture) MarkSrgb(out);
    Bytes colours;
    for (const Rgb& c : palette) colours.insert(colours.end(), {c.r, c.g, c.b});
    Chunk(out, "PLTE", colours);
    Finish(out, z);
    return out;
}

} // namespace

Bytes EncodeIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                       const ColourTable& palette, PngUse use) {
    // Shots are written often by tests and read back once: speed over size.
    const DeflateSettings settings = {use == PngUse::Shot ? 1 : 6, false};
    return Indexed(width, height, palette, use,
                   DeflateImageData(IndexedRows(indices, width, height), settings));
}

Bytes WriteStoredIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                            const ColourTable& palette, PngUse use) {
    return Indexed(width, height, palette, use, DeflateStored(IndexedRows(indices, width, height)));
}

Bytes EncodeRgbaPng(const RgbaPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        return {};
    Bytes out = Start(picture.width, picture.height, 8, 6);
    MarkSrgb(out);
    // Each row takes whichever filter leaves it nearest zeros, the earlier on a tie; a row alone
    // takes none of those that look up, a column alone none of those that look left.
    std::array<bool, 5> tried = {true, true, true, true, true};
    if (picture.height == 1) tried[2] = tried[3] = tried[4] = false;
    if (picture.width == 1) tried[1] = tried[3] = tried[4] = false;
    const bool filtered = tried[1] || tried[2] || tried[3] || tried[4];
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    const Bytes zeros(rowBytes, 0);
    Bytes rows, trial(rowBytes);
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const auto row = std::span(picture.rgba).subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        const std::span<const std::uint8_t> above(y == 0 ? zeros.data() : row.data() - rowBytes, rowBytes);
        int best = 0;
        std::size_t least = Distance(row);
        for (int type = 1; type <= 4; ++type) {
            if (!tried[type]) continue;
            Filter(type, row, above, 4, trial);
            if (const std::size_t d = Distance(trial); d < least) {
                least = d;
                best = type;
            }
        }
        rows.push_back(static_cast<std::uint8_t>(best));
        if (best == 0) {
            rows.insert(rows.end(), row.begin(), row.end());
        } else {
            Filter(best, row, above, 4, trial);
            rows.insert(rows.end(), trial.begin(), trial.end());
        }
    }
    Finish(out, DeflateImageData(rows, {6, filtered}));
    return out;
}
