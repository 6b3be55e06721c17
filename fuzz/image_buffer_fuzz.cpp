// The picture buffer codec over arbitrary bytes: unpacking never reads or allocates beyond what the
// bytes describe, packing gives back every bit of the region, and unpacking that gives the same pixels.
#include "formats/image_buffer.h"
#include "fuzz_support.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    FuzzWatchAllocations();
    const auto image = UnpackImageBuffer(bytes);
    // w * h pixels need h * 4 * ceil(w / 8) >= w * h / 2 bytes of pixel data.
    FuzzCheck(FuzzLargestAllocation() <= 2 * size + 64, "unpacking allocates at most twice the input");
    if (!image) {
        FuzzCheck(size < 4 ||
                      size < ImageBufferBytes((data[0] | data[1] << 8) + 1, (data[2] | data[3] << 8) + 1) - 2,
                  "only a buffer too short for its size words is refused");
        return 0;
    }
    const int width = image->width, height = image->height, rowBytes = PlaneRowBytes(width);
    FuzzCheck(image->pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              "one colour index per pixel");
    const std::vector<std::uint8_t> packed = PackImageBuffer(image->pixels, width, height);
    FuzzCheck(packed.size() == ImageBufferBytes(width, height), "packing gives the full buffer size");
    // Every bit of the region comes back; the bits right of the region are cleared.
    const int spare = rowBytes * 8 - width;
    const auto lastByteMask = static_cast<std::uint8_t>(0xFF << spare);
    for (std::size_t i = 0; i + 2 < packed.size(); ++i) {
        const bool lastOfRow =
            i >= 4 && (i - 4) % static_cast<std::size_t>(rowBytes) == static_cast<std::size_t>(rowBytes - 1);
        const std::uint8_t expected = lastOfRow ? (bytes[i] & lastByteMask) : bytes[i];
        FuzzCheck(packed[i] == expected, "packing an unpacked buffer gives back its size words and pixels");
    }
    const auto again = UnpackImageBuffer(packed);
    FuzzCheck(again && again->width == width && again->height == height && again->pixels == image->pixels,
              "unpacking a packed image gives back its pixels");
    return 0;
}
