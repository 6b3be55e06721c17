// The desktop image loader's step from bytes to pixels: any bytes give either the 32 x 32 RGB picture
// or a reason, never both and never neither, and a picture is given exactly when the codec reads one.
#include "formats/image_buffer.h"
#include "fuzz_support.h"
#include "pixbuf/ktp_pixels.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const KtpPixels picture = KtpPixelsOf(bytes);
    const bool read = UnpackImageFile(bytes).has_value();
    FuzzCheck(read == picture.error.empty(), "a reason exactly when the codec refuses the bytes");
    FuzzCheck(picture.rgb.size() == (read ? 32u * 32u * 3u : 0u), "the whole picture or none of it");
    return 0;
}
