#include "formats/png_codec.h"

#include "formats/checksums.h"
#include "private/png_reading.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>

namespace {

// libpng's own words for a broken file are technical; the common ones get plainer ones.
std::string PlainReason(const char* message) {
    const std::string m = message;
    if (m.find("Not enough image data") != std::string::npos || m.find("Read Error") != std::string::npos ||
        m.find("EOF") != std::string::npos || m.find("beyond end") != std::string::npos ||
        m.find("truncated") != std::string::npos)
        return "the PNG data is cut short (" + m + ")";
    if (m.find("CRC") != std::string::npos) return "the PNG data is damaged (" + m + ")";
    return "not a valid PNG (" + m + ")";
}

} // namespace

namespace {

// What libpng's callbacks share with the reader: the bytes still to read, the first error's words, and
// the largest block libpng may have.
struct ReadState {
    std::span<const std::uint8_t> rest;
    std::string message;
    std::size_t largestBlock = 0;
    bool rowsCannotFit = false; // the whole file, inflated at deflate's most, is shorter than the rows
};

static_assert(LibpngTextLimit == PNG_USER_CHUNK_MALLOC_MAX, "the 8 MB of libpng's own build");

// A block larger than a sound file needs is for a chunk that runs past the end of the file: libpng is
// told so then, in the words the read would have failed with, before it clears that room.
png_voidp Allocate(png_structp png, png_alloc_size_t size) {
    const auto& state = *static_cast<const ReadState*>(png_get_mem_ptr(png));
    if (size > state.largestBlock) png_error(png, "read beyond end of data");
    return std::malloc(size);
}

void Release(png_structp, png_voidp block) {
    std::free(block);
}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto& state = *static_cast<ReadState*>(png_get_io_ptr(png));
    if (count > state.rest.size()) png_error(png, "read beyond end of data");
    std::copy_n(state.rest.begin(), count, out);
    state.rest = state.rest.subspan(count);
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    static_cast<ReadState*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

std::uint8_t Eight(std::uint8_t high, std::uint8_t low) {
    const std::uint32_t v = static_cast<std::uint32_t>(high) << 8 | low;
    return static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
}

// Every colour type and depth to 8-bit RGBA, the samples taken as they stand: no gamma, colour space
// or significant-bits chunk changes them, so a picture reads the same however it was stored. 16-bit
// samples are rounded to the nearest 8-bit value. False, with state.message, for a broken file.
bool ReadRgba(ReadState& state, RgbaPicture& picture, std::vector<std::uint8_t>& wide,
              std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning, &state,
                                               Allocate, Release);
    if (!png) {
        state.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Only plain values live between here and a jump back: the containers are the caller's.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (state.message.empty()) state.message = "out of memory";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &state, ReadBytes);
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    png_set_expand(png); // palettes to RGB, small greys to 8 bits, tRNS to alpha
    png_set_gray_to_rgb(png);
    if ((png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) == 0 &&
        !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, depth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != width * (depth == 16 ? 8 : 4)) png_error(png, "unexpected row layout");
    // A file too short to hold its rows is refused when the data runs out; until then every row lands
    // in one row of scratch rather than in a picture the size the header claims.
    wide.resize(state.rowsCannotFit ? rowBytes : rowBytes * height);
    rows.resize(height);
    for (std::size_t y = 0; y < height; ++y) rows[y] = wide.data() + (state.rowsCannotFit ? 0 : y * rowBytes);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    if (state.rowsCannotFit) png_error(png, "Not enough image data"); // never reached: the data ran out
    png_destroy_read_struct(&png, &info, nullptr);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    if (depth != 16) {
        picture.rgba = std::move(wide);
        return true;
    }
    picture.rgba.resize(width * height * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); ++i)
        picture.rgba[i] = Eight(wide[2 * i], wide[2 * i + 1]);
    return true;
}

// InflateZlib's answer, by zlib in one call where that is sure to be the same: a stream with the largest
// window (zlib given all of the output at once would not hold a smaller window's distances to it, as
// InflateZlib does), no preset dictionary, and its check value right after exactly limit bytes. zlib
// reads the deflate data alone, and the check value is ours, which is quicker than zlib's. Any other
// stream is left to InflateZlib.
Inflated InflateAtOnce(std::span<const std::uint8_t> stream, std::size_t limit) {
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

// libpng, as DecodePng sets it up, refuses a side longer than this however sound the file.
constexpr std::uint32_t LibpngSideLimit = 1000000;

} // namespace

DecodedPng DecodePng(std::span<const std::uint8_t> bytes) {
    DecodedPng result;
    const PngHeader header = ReadPngHeader(bytes);
    if (!header.ok) {
        result.error = IsPng(bytes) ? "a PNG without a valid header chunk" : "not a PNG";
        return result;
    }
    if (header.width == 0 || header.height == 0 ||
        static_cast<std::uint64_t>(header.width) * header.height > PngPixelLimit) {
        result.error = "a PNG of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                       " pixels: more than this reader takes";
        return result;
    }
    // What our own reader reads, libpng reads to the same pixels (the fuzz target holds it to that, with
    // libpng set up stricter still), and ours is quicker. libpng reads what ours refuses, so that a
    // broken file gets libpng's answer as before.
    if (header.width <= LibpngSideLimit && header.height <= LibpngSideLimit)
        if (DecodedPng ours = ReadPngPictureWith(bytes, InflateAtOnce); ours.error.empty()) return ours;
    ReadState state{bytes, {}, LibpngLargestBlock(bytes, header.width), PngRowsCannotFit(bytes, header)};
    std::vector<std::uint8_t> wide;
    std::vector<png_bytep> rows;
    if (!ReadRgba(state, result.picture, wide, rows)) {
        result.error = PlainReason(state.message.c_str());
        result.picture = {};
    }
    return result;
}

std::vector<std::uint8_t> EncodeIndexedPng(std::span<const std::uint8_t> indices, int width, int height,
                                           const ColourTable& palette) {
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
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> out;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), 0, map.data())) {
        out.resize(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), 0, map.data()))
            out.clear();
        out.resize(std::min<std::size_t>(out.size(), size));
    }
    png_image_free(&image);
    return out;
}

std::vector<std::uint8_t> EncodeRgbaPng(const RgbaPicture& picture) {
    std::vector<std::uint8_t> out;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        return out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) {
        out.resize(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgba.data(), 0, nullptr))
            out.clear();
        out.resize(std::min<std::size_t>(out.size(), size));
    }
    png_image_free(&image);
    return out;
}
