/*
 * Checks the size, encodes the picture in memory and only then opens the file, so a refused size
 * leaves an existing file untouched.
 */
#include "hosts/png_writer.h"

#include "formats/png_codec.h"

#include <cstdio>
#include <vector>

bool WriteShotPng(const std::string& path, std::span<const std::uint8_t> indices, int width, int height) {
    if (width <= 0 || height <= 0 ||
        indices.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    const std::vector<std::uint8_t> png =
        EncodeIndexedPng(indices, width, height, ScreenColours, PngUse::Shot);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose flushes what stdio still buffers, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    // A half-written shot would be mistaken for a real one.
    if (!written || !closed) std::remove(path.c_str());
    return written && closed;
}
