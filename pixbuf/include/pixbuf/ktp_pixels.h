#pragma once
// What the desktop's image loader makes of an image file: its 32 x 32 pixels in the colours the
// programs show, as RGB bytes row by row, or the image-file codec's reason for refusing the bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct KtpPixels {
    std::vector<std::uint8_t> rgb; // 32 * 32 * 3 bytes, empty when refused
    std::string error;             // why the bytes are not an image file, empty when read
};

KtpPixels KtpPixelsOf(std::span<const std::uint8_t> bytes);
