// PutImage of arbitrary bytes at arbitrary positions: it changes exactly the pixels of the complete rows
// the buffer holds, inside the screen, to the buffer's colours, and nothing else.
#include "formats/image_buffer.h"
#include "fuzz_support.h"
#include "platform/host/graph.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// A background that differs from pixel to pixel, so that a stray write shows; kept as five bands of
// picture buffers to put back after each input.
constexpr int BandRows = ScreenHeight / 5;
std::vector<std::vector<std::uint8_t>> background;

void RestoreBackground() {
    for (int band = 0; band < 5; ++band) PutImage(0, band * BandRows, background[band], NormalPut);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzPowerOn();
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) PutPixel(x, y, (x * 7 + y * 3) % 16);
    for (int band = 0; band < 5; ++band) {
        background.emplace_back(ImageSize(0, 0, ScreenWidth - 1, BandRows - 1));
        GetImage(0, band * BandRows, ScreenWidth - 1, (band + 1) * BandRows - 1, background.back());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto x = static_cast<std::int16_t>(data[0] | data[1] << 8);
    const auto y = static_cast<std::int16_t>(data[2] | data[3] << 8);
    const std::vector<std::uint8_t> buffer(data + 4, data + size); // exactly the bytes given, for ASan
    const std::vector<std::uint8_t> before(VideoMemory().begin(), VideoMemory().end());
    PutImage(x, y, buffer, NormalPut);
    std::vector<std::uint8_t> expected = before;
    if (buffer.size() >= 4) {
        const int width = (buffer[0] | buffer[1] << 8) + 1, height = (buffer[2] | buffer[3] << 8) + 1;
        const std::size_t rowBytes = 4 * static_cast<std::size_t>(PlaneRowBytes(width));
        const int complete = static_cast<int>(std::min<std::size_t>(height, (buffer.size() - 4) / rowBytes));
        if (x >= 0 && y >= 0 && x + width - 1 <= ScreenWidth - 1 && complete > 0) {
            // The complete rows alone, as a buffer of their own.
            std::vector<std::uint8_t> rows(buffer.begin(), buffer.begin() + 4 + complete * rowBytes);
            rows[2] = static_cast<std::uint8_t>((complete - 1) & 0xFF);
            rows[3] = static_cast<std::uint8_t>((complete - 1) >> 8);
            const auto image = UnpackImageBuffer(rows);
            FuzzCheck(image.has_value(), "complete rows unpack");
            for (int j = 0; j < complete && y + j < ScreenHeight; ++j)
                for (int i = 0; i < width; ++i)
                    expected[static_cast<std::size_t>(y + j) * ScreenWidth + x + i] =
                        image->pixels[static_cast<std::size_t>(j) * width + i];
        }
    }
    const std::span<const std::uint8_t> after = VideoMemory();
    FuzzCheck(std::equal(after.begin(), after.end(), expected.begin()),
              "PutImage draws exactly its complete rows inside the screen");
    if (!std::equal(after.begin(), after.end(), before.begin())) RestoreBackground();
    return 0;
}
