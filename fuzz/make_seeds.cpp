// fuzz_seeds DIR: writes each fuzz target's small seed corpus into DIR/TARGET/, from the codecs and a
// few texts, so that every fuzzing run starts from valid and nearly valid inputs.
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "formats/png_codec.h"
#include "formats/png_writer_own.h"
#include "tools/ktpico/ktpico.h"

#include <png.h>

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

    for (const char* target : {"image_buffer", "gallery_file"}) {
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
         WriteIndexedPng(std::vector<std::uint8_t>(61 * 7, 9), 61, 7, ScreenColours));
    const std::pair<const char*, png_uint_32> formats[] = {
        {"grey8.png", PNG_FORMAT_GRAY},     {"grey16.png", PNG_FORMAT_LINEAR_Y},
        {"grey_alpha8.png", PNG_FORMAT_GA}, {"grey_alpha16.png", PNG_FORMAT_LINEAR_Y_ALPHA},
        {"rgb8.png", PNG_FORMAT_RGB},       {"rgb16.png", PNG_FORMAT_LINEAR_RGB},
        {"rgba8.png", PNG_FORMAT_RGBA},     {"rgba16.png", PNG_FORMAT_LINEAR_RGB_ALPHA}};
    for (const auto& [name, format] : formats) Seed("png_reader", name, LibpngPicture(format));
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
