/*
 * Turns the codec's grid of colour indices into RGB bytes through the screen palette, or returns
 * its fault text with no pixels.
 */
#include "pixbuf/ktp_pixels.h"

#include "formats/colours.h"
#include "formats/image_buffer.h"

KtpPixels KtpPixelsOf(std::span<const std::uint8_t> bytes) {
    KtpPixels result;
    const auto grid = UnpackImageFile(bytes);
    if (!grid) {
        result.error = ImageFileFault(bytes);
        return result;
    }
    result.rgb.reserve(GridSize * GridSize * 3);
    for (const auto& row : *grid) {
        for (const std::uint8_t index : row) {
            // The mask keeps the lookup within 0 to 15; an index of 17 would give colour 1.
            const Rgb colour = ScreenColours[index & 15u];
            result.rgb.insert(result.rgb.end(), {colour.r, colour.g, colour.b});
        }
    }
    return result;
}
