#include "png_reference.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string error;
    std::vector<std::uint8_t> wide; // the rows as libpng gives them
    std::vector<png_bytep> rows;
    std::size_t largestBlock = 0;
    PngHeader header;
};

static_assert(LibpngTextLimit == PNG_USER_CHUNK_MALLOC_MAX, "the 8 MB of libpng's own build");

// A block larger than a sound file needs is for a chunk that runs past the end of the file: refused
// before libpng clears that room, so that a few bytes cannot take gigabytes.
png_voidp Allocate(png_structp png, png_alloc_size_t size) {
    auto* s = static_cast<Source*>(png_get_mem_ptr(png));
    if (size > s->largestBlock) png_error(png, "read beyond end of data");
    return std::malloc(size);
}

void Release(png_structp, png_voidp block) {
    std::free(block);
}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (s->bytes.size() - s->at < count) png_error(png, "read beyond end of data");
    std::memcpy(out, s->bytes.data() + s->at, count);
    s->at += count;
}

void OnError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Source*>(png_get_error_ptr(png));
    s->error = message;
    png_longjmp(png, 1);
}

// A fault of the zlib data after the last row (a wrong Adler-32, a bad code) reaches libpng only as a
// warning; our reader refuses damaged data wherever it is. More data than the picture takes is no fault.
void OnWarning(png_structp png, png_const_charp message) {
    auto* s = static_cast<Source*>(png_get_error_ptr(png));
    const std::string m = message;
    if (m.rfind("IDAT: ", 0) != 0 || m == "IDAT: Extra compressed data" || m == "IDAT: Too much image data" ||
        m == "IDAT: Too many IDATs found")
        return;
    if (s->error.empty()) s->error = m;
}

std::uint32_t Big32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The zlib stream of the first run of IDAT chunks, put together.
std::vector<std::uint8_t> ImageDataStream(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> stream;
    bool inRun = false;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = Big32(bytes, at);
        if (bytes.size() - at - 12 < length) break;
        const bool idat = std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
        if (inRun && !idat) break;
        if (idat) {
            inRun = true;
            stream.insert(stream.end(), bytes.begin() + static_cast<long>(at + 8),
                          bytes.begin() + static_cast<long>(at + 8 + length));
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return stream;
}

// Once the rows are out, libpng reads the rest of the zlib data only as far as the IDAT chunk it is in,
// so a check value that is missing or wrong in a later one goes unseen. Our reader refuses damaged data
// wherever it is: here zlib inflates the whole first run of IDAT chunks of a file libpng has read, to
// its end. The chunks' lengths and CRCs are libpng's already checked.
bool DataStreamEnds(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> stream = ImageDataStream(bytes);
    z_stream z{};
    if (inflateInit2(&z, 0) != Z_OK) return false; // the window the stream's header names
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    std::array<std::uint8_t, 4096> out; // what comes out is the picture, which libpng has given
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        status = inflate(&z, Z_NO_FLUSH);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

// Everything libpng touches after setjmp lives in s, so that a longjmp loses nothing.
bool Decode(png_structp png, png_infop info, Source& s, RgbaPicture& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &s, ReadBytes);
    // libpng's own CRC rules: a damaged critical chunk is an error, a damaged ancillary one dropped.
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_DEFAULT);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(png, 0);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (static_cast<std::uint64_t>(width) * height > PngPixelLimit) {
        s.error = "more than this reader takes";
        return false;
    }
    // A file too short for its rows runs out of data; until then every row goes to one row of scratch,
    // not to room for a picture that never comes.
    const bool rowsCannotFit = PngRowsCannotFit(s.bytes, s.header);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (png_get_channels(png, info) != 4 || rowBytes != static_cast<std::size_t>(width) * 4 * (depth / 8))
        png_error(png, "unexpected output layout");
    s.wide.resize(rowsCannotFit ? rowBytes : rowBytes * height);
    s.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = s.wide.data() + (rowsCannotFit ? 0 : y * rowBytes);
    png_read_image(png, s.rows.data());
    png_read_end(png, nullptr);
    if (rowsCannotFit) s.error = "rows out of less data than deflate can give"; // an alarm, never seen
    if (s.error.empty() && !DataStreamEnds(s.bytes)) s.error = "the image data does not end as zlib data";
    if (!s.error.empty()) return false;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); ++i) {
        if (depth == 16) {
            const unsigned v = s.wide[2 * i] << 8 | s.wide[2 * i + 1];
            picture.rgba[i] = static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
        } else {
            picture.rgba[i] = s.wide[i];
        }
    }
    return true;
}

} // namespace

DecodedPicture ReferenceDecodePng(std::span<const std::uint8_t> bytes) {
    DecodedPicture result;
    if (!IsPng(bytes)) {
        result.error = "not a PNG";
        return result;
    }
    // libpng passes over an unknown chunk before the header; DecodePng's header check refuses the file
    // before any reader sees it.
    const PngHeader header = ReadPngHeader(bytes);
    if (!header.ok) {
        result.error = "no valid header chunk first";
        return result;
    }
    Source s{bytes, 8, {}, {}, {}, LibpngLargestBlock(bytes, header.width), header};
    png_structp png =
        png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning, &s, Allocate, Release);
    png_infop info = png_create_info_struct(png);
    png_set_sig_bytes(png, 8);
    if (!Decode(png, info, s, result.picture)) {
        result.picture = {};
        result.error = "libpng: " + (s.error.empty() ? std::string("failed") : s.error);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

std::size_t LibpngLargestBlock(std::span<const std::uint8_t> bytes, std::uint32_t width) {
    constexpr std::size_t Spare = 64 * 1024;
    return std::max({bytes.size(), std::size_t{8} * width, LibpngTextLimit}) + Spare;
}

namespace {

// The simple interface's writing of a picture in one of its layouts, with the colour map, if any.
std::vector<std::uint8_t> WriteSimply(png_image& image, const void* pixels, const void* map) {
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> out;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, map)) {
        out.resize(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, map)) out.clear();
        out.resize(std::min<std::size_t>(out.size(), size));
    }
    png_image_free(&image);
    return out;
}

void Collect(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

// libpng reports errors by longjmp; everything it touches lives in the caller.
bool WriteShot(png_structp png, png_infop info, std::vector<std::uint8_t>& out, std::vector<png_bytep>& rows,
               png_color* palette, int width, int height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, Collect, Flush);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> ReferenceEncodeIndexedPng(std::span<const std::uint8_t> indices, int width,
                                                    int height, const ColourTable& palette) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(palette.size());
    std::array<std::uint8_t, 16 * 3> map{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        map[3 * i] = palette[i].r;
        map[3 * i + 1] = palette[i].g;
        map[3 * i + 2] = palette[i].b;
    }
    return WriteSimply(image, indices.data(), map.data());
}

std::vector<std::uint8_t> ReferenceEncodeShotPng(std::span<const std::uint8_t> indices, int width, int height,
                                                 const ColourTable& palette) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<std::uint8_t> packed(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto nibble =
                static_cast<std::uint8_t>(indices[static_cast<std::size_t>(y) * width + x] & 15);
            packed[y * stride + x / 2] |= (x & 1) == 0 ? static_cast<std::uint8_t>(nibble << 4) : nibble;
        }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = packed.data() + y * stride;
    png_color colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!WriteShot(png, info, out, rows, colours, width, height)) out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> ReferenceEncodeRgbaPng(const RgbaPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    return WriteSimply(image, picture.rgba.data(), nullptr);
}
