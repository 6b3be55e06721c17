#include "hosts/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Four bits a pixel, the left pixel in the high half: 16 colours need no more, and shots stay small.
std::vector<std::uint8_t> PackNibbles(std::span<const std::uint8_t> indices, int width, int height) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<std::uint8_t> packed(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* out = packed.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const auto nibble = static_cast<std::uint8_t>(row[x] & 15);
            out[x / 2] |= (x & 1) == 0 ? static_cast<std::uint8_t>(nibble << 4) : nibble;
        }
    }
    return packed;
}

// libpng reports errors by longjmp; everything that needs cleaning up lives outside this function.
bool Encode(std::FILE* file, std::vector<std::uint8_t>& packed, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t stride = (static_cast<std::size_t>(width) + 1) / 2;
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = packed.data() + y * stride;
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {ScreenPalette[i].r, ScreenPalette[i].g, ScreenPalette[i].b};

    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Shots are written often by tests and read back once: speed over size.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WriteIndexedPng(const std::string& path, std::span<const std::uint8_t> indices, int width, int height) {
    if (width <= 0 || height <= 0 ||
        indices.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    std::vector<std::uint8_t> packed = PackNibbles(indices, width, height);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool encoded = Encode(file, packed, width, height);
    const bool closed = std::fclose(file) == 0;
    // A half-written shot would be mistaken for a real one.
    if (!encoded || !closed) std::remove(path.c_str());
    return encoded && closed;
}
