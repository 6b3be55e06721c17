// fuzz_seeds DIR: writes each fuzz target's small seed corpus into DIR/TARGET/, from the codecs and a
// few texts, so that every fuzzing run starts from valid and nearly valid inputs.
#include "formats/checksums.h"
#include "formats/grid_text.h"
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "formats/png_codec.h"
#include "formats/png_reader.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path root;

void Seed(const char* target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(root / target);
    std::FILE* out = std::fopen((root / target / name).c_str(), "wb");
    if (out == nullptr) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

void SeedText(const char* target, const std::string& name, const std::string& text) {
    Seed(target, name, Bytes(text.begin(), text.end()));
}

PixelGrid Pattern() {
    PixelGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) grid[y][x] = static_cast<std::uint8_t>((x + 3 * y) % 16);
    return grid;
}

// A small picture through libpng in one of its formats (grey, grey and alpha, colour, colour and alpha,
// each at 8 or 16 bits), for the PNG reader.
Bytes LibpngPicture(png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 7;
    image.height = 5;
    image.format = format;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + i / 3);
    png_alloc_size_t size = 0;
    Bytes out;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        out.resize(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) out.clear();
        out.resize(std::min<std::size_t>(out.size(), size));
    }
    png_image_free(&image);
    return out;
}

// One chunk put at the end of out: its length, type, data and CRC.
void PutChunk(Bytes& out, const char* type, std::span<const std::uint8_t> data) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(data.size() >> (24 - 8 * k)));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const std::uint32_t crc = Crc32(std::span(out).subspan(start));
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * k)));
}

// A 1 x 1 grey picture of value 7 whose one dynamic block has a literal/length code that leaves a
// pattern unused (literals 0 and 7 and the end, two bits each): the reader reads it, zlib refuses it,
// the one difference the fuzz target allows for; a mutation reaches both sides of it from here.
Bytes IncompleteCodePicture() {
    Bytes bits;
    int used = 8;
    const auto put = [&](unsigned value, int count, bool huffman) {
        for (int i = 0; i < count; ++i) {
            if (used == 8) bits.push_back(0), used = 0;
            const unsigned bit = huffman ? value >> (count - 1 - i) & 1u : value >> i & 1u;
            bits.back() |= static_cast<std::uint8_t>(bit << used++);
        }
    };
    put(1, 1, false), put(2, 2, false);                        // the last block, dynamic codes
    put(1, 5, false), put(0, 5, false), put(15, 4, false);     // 258 and 1 lengths; 19 code length codes
    for (int i = 0; i < 19; ++i) put(i < 3 ? 0 : 4, 3, false); // 0 to 15 of four bits, in order
    for (int symbol = 0; symbol < 258; ++symbol)
        put(symbol == 0 || symbol == 7 || symbol == 256 ? 2 : 0, 4, true);
    put(1, 4, true);                                   // the one distance, one bit
    put(0, 2, true), put(1, 2, true), put(2, 2, true); // literals 0 and 7, the end
    Bytes z = {0x78, 0x01};
    z.insert(z.end(), bits.begin(), bits.end());
    const std::uint32_t adler = Adler32(Bytes{0, 7});
    for (int k = 0; k < 4; ++k) z.push_back(static_cast<std::uint8_t>(adler >> (24 - 8 * k)));
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0});
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

// png with its image data split into chunks of a few bytes (the check value across the last two), and
// chunks before the header and after the data that readers pass over: where a reader stops reading the
// data, and which chunks it looks at, a mutation then reaches.
Bytes InManyChunks(const Bytes& png) {
    Bytes out(png.begin(), png.begin() + 8), data;
    PutChunk(out, "prVt", {});
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length =
            static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        const std::span<const std::uint8_t> chunk = std::span(png).subspan(at, 12 + length);
        if (std::equal(chunk.begin() + 4, chunk.begin() + 8, "IDAT"))
            data.insert(data.end(), chunk.begin() + 8, chunk.end() - 4);
        else if (!std::equal(chunk.begin() + 4, chunk.begin() + 8, "IEND"))
            out.insert(out.end(), chunk.begin(), chunk.end());
        at += chunk.size();
    }
    const std::size_t body = data.size() - 2;
    for (std::size_t at = 0; at < body; at += 7)
        PutChunk(out, "IDAT", std::span(data).subspan(at, std::min<std::size_t>(7, body - at)));
    PutChunk(out, "IDAT", std::span(data).subspan(body));
    PutChunk(out, "tEXt", Bytes{'a', 0, 'b'});
    PutChunk(out, "IEND", {});
    return out;
}

// A small interlaced picture through libpng's own writer, at depth bits of the colour type, with a
// transparent colour (or palette alphas), for the passes and keys the simplified writer cannot make.
Bytes InterlacedPicture(int colourType, int depth) {
    struct Out {
        Bytes bytes;
    } out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    constexpr int Width = 11, Height = 9;
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::size_t rowBytes = (static_cast<std::size_t>(Width) * channels * depth + 7) / 8;
    Bytes pixels(rowBytes * Height);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 73 + i / 7);
    std::vector<png_bytep> rows(Height);
    for (int y = 0; y < Height; ++y) rows[y] = pixels.data() + y * rowBytes;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Out*>(png_get_io_ptr(p));
            o->bytes.insert(o->bytes.end(), data, data + n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, Width, Height, depth, colourType, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> palette{};
    std::array<png_byte, 3> alphas = {0, 128, 255};
    png_color_16 key{};
    key.gray = key.red = 1;
    if (colourType == 3) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                          static_cast<png_byte>(i * 3)};
        png_set_PLTE(png, info, palette.data(), 1 << depth);
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (colourType == 0 || colourType == 2) {
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.bytes;
}

Bytes Positioned(int x, int y, const Bytes& buffer) {
    Bytes bytes{static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>((x >> 8) & 0xFF),
                static_cast<std::uint8_t>(y & 0xFF), static_cast<std::uint8_t>((y >> 8) & 0xFF)};
    bytes.insert(bytes.end(), buffer.begin(), buffer.end());
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    root = argv[1];
    const Bytes image = PackImageFile(Pattern());
    const Bytes black = PackImageFile(PixelGrid{});
    const Bytes small = PackImageBuffer(std::vector<std::uint8_t>(21, 9), 7, 3);
    const Bytes cut(image.begin(), image.begin() + 516);
    const auto iconArray = EncodeIcon(Pattern());
    const Bytes icon(iconArray.begin(), iconArray.end());
    const Bytes shortIcon(icon.begin(), icon.begin() + 600);

    for (const char* target : {"image_buffer", "gallery_file", "ktp_pixels"}) {
        Seed(target, "pattern.ktp", image);
        Seed(target, "black.ktp", black);
        Seed(target, "seven_by_three", small);
        Seed(target, "no_trailing_bytes.ktp", cut);
        Seed(target, "header_only", Bytes(image.begin(), image.begin() + 4));
    }
    // The largest file the gallery draws, and one byte more.
    Bytes largest = image;
    largest.resize(65535, 0xA5);
    Seed("gallery_file", "largest.ktp", largest);
    largest.push_back(0xA5);
    Seed("gallery_file", "too_large.ktp", largest);
    for (const char* target : {"icon", "load_file", "icon_reader"}) {
        Seed(target, "pattern.ico", icon);
        Seed(target, "cut_at_600.ico", shortIcon);
        Seed(target, "image_as_icon", image);
    }
    // The reader of any icon also reads cursors and PNG files.
    Bytes cursor = icon;
    cursor[2] = 2;
    Seed("icon_reader", "cursor.cur", cursor);
    std::vector<std::uint8_t> indices;
    for (const auto& row : Pattern()) indices.insert(indices.end(), row.begin(), row.end());
    const Bytes png = EncodeIndexedPng(indices, GridSize, GridSize, ScreenColours);
    Seed("icon_reader", "picture.png", png);
    Seed("png_reader", "picture.png", png);
    // Rows of an odd width, which end inside a byte; stored blocks, whose pixels a mutation reaches.
    Seed("png_reader", "stored.png",
         WriteStoredIndexedPng(std::vector<std::uint8_t>(61 * 7, 9), 61, 7, ScreenColours));
    const std::pair<const char*, png_uint_32> formats[] = {
        {"grey8.png", PNG_FORMAT_GRAY},     {"grey16.png", PNG_FORMAT_LINEAR_Y},
        {"grey_alpha8.png", PNG_FORMAT_GA}, {"grey_alpha16.png", PNG_FORMAT_LINEAR_Y_ALPHA},
        {"rgb8.png", PNG_FORMAT_RGB},       {"rgb16.png", PNG_FORMAT_LINEAR_RGB},
        {"rgba8.png", PNG_FORMAT_RGBA},     {"rgba16.png", PNG_FORMAT_LINEAR_RGB_ALPHA}};
    for (const auto& [name, format] : formats) Seed("png_reader", name, LibpngPicture(format));
    Seed("png_reader", "many_chunks.png", InManyChunks(LibpngPicture(PNG_FORMAT_RGB)));
    Seed("png_reader", "many_chunks_palette.png", InManyChunks(png));
    Seed("png_reader", "incomplete_code.png", IncompleteCodePicture());
    for (const auto& [type, depth] : {std::pair{0, 1}, std::pair{0, 16}, std::pair{2, 8}, std::pair{3, 2},
                                      std::pair{3, 8}, std::pair{4, 16}, std::pair{6, 8}})
        Seed("png_reader", "interlaced_" + std::to_string(type) + "_" + std::to_string(depth) + ".png",
             InterlacedPicture(type, depth));
    Seed("put_image", "origin", Positioned(0, 0, image));
    Seed("put_image", "past_the_right", Positioned(620, 0, image));
    Seed("put_image", "past_the_bottom", Positioned(0, 470, image));
    Seed("put_image", "odd_column", Positioned(591, 11, small));
    Seed("put_image", "short_rows", Positioned(100, 100, cut));
    // A full-width band that runs past the bottom of the screen.
    Seed("put_image", "full_width",
         Positioned(0, 400, PackImageBuffer(std::vector<std::uint8_t>(640 * 100, 5), 640, 100)));

    const std::string grid = FormatGridText(Pattern());
    SeedText("grid_text", "grid.txt", grid);
    SeedText("grid_text", "commented.txt", "# a picture\n\n" + grid);
    SeedText("grid_text", "crlf.txt", "0123456789ABCDEF0123456789abcdef \r\n");

    SeedText("replay_script", "session.replay",
             "# a session\nwait 1000\nmove 135 135\nclick left 50\nwait 1500\ntype ICON\nkey enter\n"
             "press right\nwait 10\nrelease right\nshot a.png\nscreen b.png # the monitor\n");
    SeedText("replay_script", "keys.replay",
             "key f10\nkey ctrl-break\ntype \xC3\xA9t\xC3\xA9 # kept\r\nwait 5\n");
    SeedText("replay_script", "long_waits.replay", "wait 1000000000\nclick middle 1000000000\n");

    SeedText("dos_paths", "gallery", "Pics\n*.ktp\nPics\\one.ktp\nNEW.KTP");
    SeedText("dos_paths", "root", "C:\\\n*.*\n..\\work\\file.ktp\nA");
    SeedText("dos_paths", "links", "dirlink\\deeper\n..\\*.*\nfifo.ktp\nx.ico");
    SeedText("dos_paths", "odd", "loop.ktp\nPICS\\*.K?P\ndangling.ktp\nsub.ktp");
    SeedText("dos_paths", "drives", "D:\\\nC:*.ICO\nC:FILE.ICO\n.");
    return 0;
}
