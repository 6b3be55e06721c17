#include "formats/png_codec.h"

#include <png.h>

#include <algorithm>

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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        result.error = PlainReason(image.message);
        png_image_free(&image);
        return result;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaPicture& p = result.picture;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        result.error = PlainReason(image.message);
        result.picture = {};
    }
    png_image_free(&image);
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
